# SPDX-License-Identifier: MIT
#
# The Windows zips (see BrivanePackaging.cmake): everything but the debug
# information in brivane-VERSION-win32.zip, the debug information in
# brivane-VERSION-win32-debug.zip.

# The compiler's run-time DLLs that brivane.dll and brivane.exe load.
set(brivane_runtime_dlls)
foreach(dll libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}")
    # winpthread lies with the target's libraries, not the compiler's.
    find_file(path ${dll} PATHS /usr/${BRIVANE_MINGW_TRIPLE}/lib NO_DEFAULT_PATH)
  endif()
  if(EXISTS "${path}")
    list(APPEND brivane_runtime_dlls ${path})
  else()
    message(WARNING "${dll} not found: the zip will lack it")
  endif()
  unset(path CACHE)
endforeach()
install(FILES ${brivane_runtime_dlls} DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# Debian ships them with their symbols (libstdc++ is 21 MB so); the zip gets
# them stripped like the library's own binaries.
foreach(dll IN LISTS brivane_runtime_dlls)
  get_filename_component(name ${dll} NAME)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${name}\")
    endif()" COMPONENT runtime)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/CHANGELOG.md
        DESTINATION . COMPONENT runtime)

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev tools python debug)
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
foreach(component runtime dev tools python)
  string(TOUPPER ${component} upper)
  set(CPACK_COMPONENT_${upper}_GROUP main)
endforeach()
set(CPACK_COMPONENT_DEBUG_GROUP debug)
set(CPACK_ARCHIVE_MAIN_FILE_NAME brivane-${PROJECT_VERSION}-win32)
set(CPACK_ARCHIVE_DEBUG_FILE_NAME brivane-${PROJECT_VERSION}-win32-debug)
