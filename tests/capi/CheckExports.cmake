# SPDX-License-Identifier: MIT
# Checks that the library exports the C interface under plain names: every
# function that brivane.def lists, no other brv_ name, and each declared in
# brivane_c.h.
#   cmake -DDEF=... -DHEADER=... -DTOOL=<nm|objdump> -DLIBRARY=... -P CheckExports.cmake
file(STRINGS "${DEF}" def_lines REGEX "^  brv_")
string(REGEX REPLACE " " "" listed "${def_lines}")
list(SORT listed)

file(READ "${HEADER}" header)
string(REGEX MATCHALL "BRV_CALL brv_[a-z0-9_]+\\(" declared "${header}")
string(REGEX REPLACE "BRV_CALL (brv_[a-z0-9_]+)\\(" "\\1" declared "${declared}")
list(SORT declared)
if(NOT declared STREQUAL listed)
  message(FATAL_ERROR "brivane_c.h declares\n  ${declared}\nbut brivane.def lists\n  ${listed}")
endif()

if(TOOL MATCHES "objdump")
  # The export table of a DLL: "[ordinal] name" rows.
  execute_process(COMMAND "${TOOL}" -p "${LIBRARY}" OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  string(REGEX MATCHALL "\\] [^ \n]*brv_[^ \n]*" exported "${dump}")
  string(REGEX REPLACE "\\] " "" exported "${exported}")
else()
  execute_process(COMMAND "${TOOL}" -D --defined-only "${LIBRARY}" OUTPUT_VARIABLE dump
                  RESULT_VARIABLE failed)
  string(REGEX MATCHALL " [A-Za-z] [^ \n]*brv_[^ \n]*" exported "${dump}")
  string(REGEX REPLACE " [A-Za-z] " "" exported "${exported}")
endif()
if(failed)
  message(FATAL_ERROR "${TOOL} failed on ${LIBRARY}")
endif()
list(SORT exported)
if(NOT exported STREQUAL listed)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${exported}\nbut brivane.def lists\n  ${listed}")
endif()
list(LENGTH listed count)
message(STATUS "${count} brv_ functions exported under their plain names")
