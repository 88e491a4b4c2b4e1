#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
#
# The Windows zips as a user gets them: unpacks brivane-*-win32.zip and its
# debug zip from BUILD_DIR (build-win32 by default) into a scratch folder,
# checks the layout and sizes, and uses it from there under Wine with
# nothing from the build tree on any path: a C host built with Microsoft's
# conventions (clang-cl, lld-link, lib/brivane.lib, no C run-time) runs
# from bin/, `bin/brivane.exe decode` decodes the sample, and `bin/brivane.exe
# schema --json` writes what the Linux tool writes.
#
#   tests/package/check-windows-zip.sh [BUILD_DIR [LINUX_TOOL]]
#
# LINUX_TOOL defaults to build/bin/brivane; without it the JSON is compared
# with the golden file of one class only. WINEPREFIX is used as set.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
build=$(cd "${1:-build-win32}" && pwd)
linux_tool=${2:-$source_dir/build/bin/brivane}
sample=examples/sample.txt
max_dll=$((1536 * 1024))
max_zip=$((6 * 1024 * 1024))

fail() {
  echo "check-windows-zip: $*" >&2
  exit 1
}

zip=$(ls "$build"/brivane-*-win32.zip) || fail "no zip in $build"
debug_zip=$(ls "$build"/brivane-*-win32-debug.zip) || fail "no debug zip in $build"
echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"
echo "$(basename "$debug_zip"): $(stat -c %s "$debug_zip") bytes"
[ "$(stat -c %s "$zip")" -lt $max_zip ] || fail "the zip is not under 6 MB"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/brivane
unzip -q "$zip" -d "$root"
unzip -q "$debug_zip" -d "$root"
for file in bin/brivane.dll bin/brivane.exe bin/libstdc++-6.dll bin/libgcc_s_dw2-1.dll \
  bin/libwinpthread-1.dll bin/brivane.dll.debug bin/brivane.exe.debug lib/brivane.lib \
  lib/libbrivane.dll.a lib/brivane.def lib/cmake/Brivane/BrivaneConfig.cmake \
  include/brivane/brivane_c.h include/brivane/Brivane.h bindings/python/brivane/__init__.py \
  bindings/dotnet/Brivane.cs LICENSE README.md; do
  [ -e "$root/$file" ] || fail "$file is missing"
done
dll_size=$(stat -c %s "$root/bin/brivane.dll")
echo "bin/brivane.dll: $dll_size bytes, bin/brivane.exe: $(stat -c %s "$root/bin/brivane.exe") bytes"
[ "$dll_size" -lt $max_dll ] || fail "brivane.dll is not under 1.5 MB"
for binary in brivane.dll brivane.exe; do
  if objdump -h "$root/bin/$binary" | grep -q '\.debug_info'; then fail "$binary is not stripped"; fi
  objdump -h "$root/bin/$binary" | grep -q '\.gnu_debuglink' || fail "$binary lost its debug link"
done

# Only the unpacked folder: no WINEPATH, and the programs run from bin/.
unset WINEPATH
export WINEDEBUG=-all WINEARCH=win32
run() { (cd "$source_dir" && wine "$@" 2>/dev/null); }

echo "Microsoft-convention C host:"
clang_cl=$(command -v clang-cl || echo /usr/lib/llvm-14/bin/clang-cl)
cmake -DIN="$source_dir/$sample" -DOUT="$work/sample_text.h" -P tests/capi/EmbedFile.cmake
llvm-dlltool -m i386 -k -d tests/capi/msvc/kernel32.def -l "$work/kernel32.lib"
"$clang_cl" --target=i686-pc-windows-msvc /nologo /c /O2 /GS- /W4 /WX /X \
  -I"$root/include" -I"$work" /Fo"$work/host.obj" -- tests/capi/host.c
lld-link /nologo /NODEFAULTLIB /ENTRY:mainCRTStartup /SUBSYSTEM:CONSOLE /MACHINE:X86 \
  "$work/host.obj" "$root/lib/brivane.lib" "$work/kernel32.lib" /OUT:"$root/bin/msvc_host.exe"
run "$root/bin/msvc_host.exe" || fail "the Microsoft-convention host failed"

echo "bin/brivane.exe decode:"
run "$root/bin/brivane.exe" decode "$sample" >"$work/decode.out" ||
  fail "brivane.exe decode exited with $?"
expected=$(grep -c '^\[' "$sample")
[ "$(grep -c 'bytes [0-9]*-[0-9]*: C' "$work/decode.out")" = "$expected" ] ||
  fail "brivane.exe decode did not show $expected commands"
echo "decoded $expected commands, exit status 0"

echo "bin/brivane.exe schema --json:"
run "$root/bin/brivane.exe" schema --json AscQuitProcess >"$work/class.json"
cmp "$work/class.json" tests/tools/brivane/golden/schema_class_json.out ||
  fail "schema --json AscQuitProcess differs from the golden file"
if [ -x "$linux_tool" ]; then
  run "$root/bin/brivane.exe" schema --json >"$work/schema.json"
  "$linux_tool" schema --json >"$work/schema-linux.json"
  cmp "$work/schema.json" "$work/schema-linux.json" || fail "schema --json differs from Linux's"
  echo "the same $(stat -c %s "$work/schema.json") bytes as the Linux tool's"
else
  echo "no Linux tool at $linux_tool: compared one class with its golden file"
fi
echo "check-windows-zip: the zip works from its own folder"
