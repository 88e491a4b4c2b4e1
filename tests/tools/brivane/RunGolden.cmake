# SPDX-License-Identifier: MIT
# Runs the brivane tool once as a user would and compares what it wrote with
# the golden files: <GOLDEN>.out holds standard output byte for byte, and
# <GOLDEN>.err standard error followed by "[exit N]".
#
#   -DTOOL=path -DARGS=a;b;c -DWORKDIR=dir -DGOLDEN=base -DACTUAL=dir
#   [-DINPUT=file for standard input] [-DUNSET_TEMP=ON] [-DBEFORE=command;args]
#
# With BRIVANE_UPDATE_GOLDEN=1 in the environment the golden files are
# rewritten from this run instead.
cmake_minimum_required(VERSION 3.16)

get_filename_component(name "${GOLDEN}" NAME)
get_filename_component(GOLDEN_DIR "${GOLDEN}" DIRECTORY)
set(out "${ACTUAL}/${name}.out")
set(err "${ACTUAL}/${name}.err")
file(MAKE_DIRECTORY "${ACTUAL}")

if(BEFORE)
  execute_process(COMMAND ${BEFORE} WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE before_status)
  if(NOT before_status EQUAL 0)
    message(FATAL_ERROR "preparing ${name} failed: ${before_status}")
  endif()
endif()

set(command "${TOOL}" ${ARGS})
if(UNSET_TEMP)
  set(command "${CMAKE_COMMAND}" -E env --unset=TEMP ${command})
endif()
set(input)
if(INPUT)
  set(input INPUT_FILE "${INPUT}")
endif()
execute_process(COMMAND ${command} WORKING_DIRECTORY "${WORKDIR}" ${input}
  OUTPUT_FILE "${out}" ERROR_FILE "${err}" RESULT_VARIABLE status)
file(READ "${err}" stderr_text)
file(WRITE "${err}" "${stderr_text}[exit ${status}]\n")

if("$ENV{BRIVANE_UPDATE_GOLDEN}")
  file(COPY "${out}" "${err}" DESTINATION "${GOLDEN_DIR}")
  message(STATUS "updated ${GOLDEN}.out and ${GOLDEN}.err")
  return()
endif()

set(failed)
foreach(kind out err)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GOLDEN}.${kind}" "${ACTUAL}/${name}.${kind}"
    RESULT_VARIABLE different)
  if(different)
    list(APPEND failed "${kind}")
    execute_process(COMMAND diff -u "${GOLDEN}.${kind}" "${ACTUAL}/${name}.${kind}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${name}: ${failed} differ from the golden files (BRIVANE_UPDATE_GOLDEN=1 rewrites them)")
endif()
