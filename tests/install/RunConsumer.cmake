# SPDX-License-Identifier: MIT
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(LAST_OUTPUT "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
# A cross build configures the consumer with its toolchain and runs it with
# its emulator.
if(TOOLCHAIN)
  set(compiler -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN})
else()
  set(compiler -DCMAKE_CXX_COMPILER=${CXX})
endif()
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    ${compiler} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
# Windows finds a DLL beside the program first: the installed one is put
# there, as a Windows host ships it.
file(GLOB dlls ${prefix}/bin/*.dll)
if(dlls)
  file(COPY ${dlls} DESTINATION ${WORK_DIR}/build)
endif()
run(${EMULATOR} ${WORK_DIR}/build/consumer${EXE_SUFFIX})
if(NOT LAST_OUTPUT MATCHES "CAscQuitProcess 19 73")
  message(FATAL_ERROR "unexpected output: ${LAST_OUTPUT}")
endif()

# The pkg-config file names the installed library and headers.
file(READ ${prefix}/lib/pkgconfig/brivane.pc pc)
if(NOT pc MATCHES "-lbrivane" OR NOT pc MATCHES "pcfiledir")
  message(FATAL_ERROR "brivane.pc looks wrong:\n${pc}")
endif()
