# SPDX-License-Identifier: MIT
# Cross-compiles the 32-bit Windows DLL with Debian's mingw-w64 (the POSIX
# thread flavour: the tests use std::thread, which GCC 12's win32 flavour
# lacks). Programs built here run under Wine through wine-run.sh, which CTest
# uses as the cross-compiling emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(BRIVANE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${BRIVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRIVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRIVANE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${BRIVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The first argument tells the wrapper where brivane.dll and the Wine prefix
# of this build tree are.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${CMAKE_BINARY_DIR})
