# SPDX-License-Identifier: MIT
#
# brivane_split_debug_info(TARGET): on Windows, the target's debug
# information also goes into TARGET_FILE.debug, which the "debug" install
# component ships; the binary keeps a debug link to it, so that a debugger
# finds it beside the stripped binary that the packages hold. Elsewhere a
# no-op: Linux packages are stripped, the build tree keeps everything.
function(brivane_split_debug_info target)
  if(NOT WIN32 OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${CMAKE_OBJCOPY} --remove-section=.gnu_debuglink ${file}
    COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    COMMENT "Debug information of ${target} kept in its .debug file")
  install(FILES ${file}.debug DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT debug)
endfunction()
