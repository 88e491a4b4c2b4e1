#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The Debian packages as a user gets them: builds them in BUILD_DIR (a
# configured build tree, `build` by default), checks each with lintian (no
# error allowed), unpacks them all into a scratch root with dpkg-deb -x and,
# with nothing from the build tree, builds and runs against that root a C
# host (pkg-config), a C++ host (find_package) and a Python script (import
# brivane), and the packaged tool; each walks examples/sample.txt.
#
#   tests/package/check-debian.sh [BUILD_DIR]
#
# Needs dpkg-deb, lintian, pkg-config, a C and C++ compiler, cmake, python3.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
build=$(cd "${1:-build}" && pwd)
sample=$source_dir/examples/sample.txt
expected=$(grep -c '^\[' "$sample")

fail() {
  echo "check-debian: $*" >&2
  exit 1
}

# "N commands" on the last line, where N is the sample's count.
expect_walk() {
  local what=$1 output=$2
  printf '%s\n' "$output" | tail -n 3
  printf '%s\n' "$output" | tail -n 1 | grep -q "^$expected commands" ||
    fail "$what: expected $expected commands"
}

rm -f "$build"/*.deb
cmake --build "$build" --target package >/dev/null
packages=(libbrivane0 libbrivane-dev brivane-tools python3-brivane)
for package in "${packages[@]}"; do
  deb=$(ls "$build/${package}"_*.deb) || fail "$package was not made"
  echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
  lintian --fail-on error "$deb" 2>&1 | grep -v 'root privileges' || true
  lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors in $deb"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
for package in "${packages[@]}"; do dpkg-deb -x "$build/${package}"_*.deb "$root"; done
libdir=$(dirname "$(find "$root/usr/lib" -name 'libbrivane.so.0' | head -n 1)")
[ -d "$libdir" ] || fail "no libbrivane.so.0 in the packages"

# The loader finds the unpacked library as it would the installed one; the
# build tree's is nowhere on any path.
export LD_LIBRARY_PATH=$libdir
unset BRIVANE_LIBRARY PYTHONPATH CMAKE_PREFIX_PATH PKG_CONFIG_PATH

echo "C host (pkg-config):"
export PKG_CONFIG_PATH=$libdir/pkgconfig PKG_CONFIG_LIBDIR=$libdir/pkgconfig
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror -o "$work/c_host" packaging/tests/c_host.c \
  $(pkg-config --cflags --libs brivane)
expect_walk "C host" "$("$work/c_host" "$sample")"

echo "C++ host (find_package):"
cmake -S packaging/tests/cpp-host -B "$work/cpp-host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$root/usr" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
cmake --build "$work/cpp-host" >/dev/null
grep -q "$root" "$work/cpp-host/CMakeCache.txt" || fail "the C++ host did not use the unpacked package"
expect_walk "C++ host" "$("$work/cpp-host/cpp_host" "$sample")"

echo "Python (import brivane):"
output=$(PYTHONPATH="$root/usr/lib/python3/dist-packages" PYTHONDONTWRITEBYTECODE=1 \
  python3 packaging/tests/walk.py "$sample")
expect_walk "Python" "$output"
case $output in *"from $root/"*) ;; *) fail "Python imported brivane from elsewhere" ;; esac

echo "The tool:"
"$root/usr/bin/brivane" --version
env -u TEMP "$root/usr/bin/brivane" decode "$sample" >"$work/decode.out" ||
  fail "brivane decode exited with $?"
[ "$(grep -c 'bytes [0-9]*-[0-9]*: C' "$work/decode.out")" = "$expected" ] ||
  fail "brivane decode did not show $expected commands"
echo "decoded $expected commands"
echo "check-debian: 4 packages checked, 4 hosts ran"
