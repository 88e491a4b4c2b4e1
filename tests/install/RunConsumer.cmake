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
run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)
if(NOT LAST_OUTPUT MATCHES "CAscQuitProcess 19 73")
  message(FATAL_ERROR "unexpected output: ${LAST_OUTPUT}")
endif()

# The pkg-config file names the installed library and headers.
file(READ ${prefix}/lib/pkgconfig/brivane.pc pc)
if(NOT pc MATCHES "-lbrivane" OR NOT pc MATCHES "pcfiledir")
  message(FATAL_ERROR "brivane.pc looks wrong:\n${pc}")
endif()
