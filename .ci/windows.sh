#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The 32-bit Windows DLL, cross-compiled with mingw-w64 and tested under Wine.
#
#   .ci/windows.sh build   builds build-win32/brivane.dll and its import
#                          library build-win32/libbrivane.dll.a
#   .ci/windows.sh package builds the DLL and the tool, packs
#                          build-win32/brivane-VERSION-win32.zip and its
#                          -debug.zip, and checks them unpacked under Wine
#   .ci/windows.sh         also builds GoogleTest and the test programs with
#                          the same toolchain, runs every test under Wine,
#                          then packs and checks the zips as above
#
# Installs with apt-get what the machine lacks (run as root there).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-test}
build=build-win32
toolchain=$PWD/cmake/toolchain-i686-w64-mingw32.cmake
triple=i686-w64-mingw32
jobs=2

install_missing() {
  local need=()
  command -v cmake >/dev/null || need+=(cmake)
  command -v ninja >/dev/null || need+=(ninja-build)
  command -v $triple-g++-posix >/dev/null || need+=(g++-mingw-w64-i686)
  # brivane.lib for Microsoft-convention hosts, and such a host for the tests.
  command -v llvm-dlltool >/dev/null || need+=(llvm)
  command -v zip >/dev/null || need+=(zip)
  command -v unzip >/dev/null || need+=(unzip)
  if [ "$mode" != build ]; then
    command -v clang-cl >/dev/null || [ -x /usr/lib/llvm-14/bin/clang-cl ] || need+=(clang-tools-14)
    command -v lld-link >/dev/null || need+=(lld)
  fi
  if [ "$mode" = test ]; then
    [ -d /usr/src/googletest/googletest ] || need+=(googletest)
  fi
  if [ "$mode" != build ]; then
    # Debian's 32-bit Wine comes from the i386 architecture.
    if ! dpkg -s wine32:i386 >/dev/null 2>&1; then
      need+=(wine wine32:i386)
      dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
    fi
  fi
  if [ ${#need[@]} -gt 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
  fi
}

build_googletest() {
  local prefix=$PWD/$build/googletest
  [ -e "$prefix/lib/cmake/GTest/GTestConfig.cmake" ] && return
  cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$build/googletest-build" -j $jobs --target install >/dev/null
}

# One Wine server for the whole run, and Wine's background processes started
# with their output away from ours: started inside a test, they would keep
# CTest waiting for that test's pipes to close. The first call makes the
# prefix on a fresh tree; the server goes when the run ends, whatever its
# outcome.
start_wine() {
  export WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all
  cmake/wine-run.sh "$PWD/$build" cmd /c exit >/dev/null 2>&1 </dev/null
  wineserver -w
  wineserver -p
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  cmake/wine-run.sh "$PWD/$build" cmd /c exit >/dev/null 2>&1 </dev/null
}

# The zips, packed from the install rules, then unpacked and used under Wine.
package_and_check() {
  rm -f "$build"/brivane-*-win32*.zip
  cmake --build --preset mingw -j $jobs --target package
  bash tests/package/check-windows-zip.sh "$build"
}

install_missing
if [ "$mode" = build ]; then
  cmake --preset mingw -DBRIVANE_BUILD_TESTS=OFF -DBRIVANE_BUILD_EXAMPLES=OFF
  cmake --build --preset mingw -j $jobs --target brivane
  exit 0
fi
if [ "$mode" = package ]; then
  cmake --preset mingw -DBRIVANE_BUILD_TESTS=OFF -DBRIVANE_BUILD_EXAMPLES=OFF
  cmake --build --preset mingw -j $jobs
  start_wine
  package_and_check
  exit 0
fi

build_googletest
cmake --preset mingw -DBRIVANE_BUILD_TESTS=ON -DBRIVANE_BUILD_EXAMPLES=ON
cmake --build --preset mingw -j $jobs
start_wine
ctest --preset mingw
package_and_check
