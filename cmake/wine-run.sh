#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a program of the Windows cross build under Wine.
# Usage: wine-run.sh BUILD_DIR PROGRAM.exe [ARGS...]
#
# BUILD_DIR is the build tree: brivane.dll lies in its src/ folder, and,
# unless WINEPREFIX is set, the Wine prefix in it. The DLL and the compiler's
# run-time DLLs (libstdc++, libgcc, winpthread) are found through WINEPATH,
# so nothing is copied.
#
# "TEMP" is the log's directory. Wine takes a Windows program's TEMP from the
# prefix's registry, never from the Unix environment; the prefix made here
# has no TEMP of its own, and a Unix TEMP is handed over as WINETEMP, which
# Wine passes on as TEMP. So a program gets TEMP exactly when it is set here,
# as on a native system.
set -e
build_dir=$1
shift
triple=i686-w64-mingw32

export WINEPREFIX="${WINEPREFIX:-$build_dir/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEARCH=win32

# Under Wine, drive Z: is the Unix root.
to_windows() {
  case $1 in
    /*) printf 'Z:%s' "$1" | tr / '\\' ;;
    *) printf '%s' "$1" ;;
  esac
}

make_prefix() {
  wineboot -i >/dev/null 2>&1
  reg_file=$WINEPREFIX/no-temp.reg
  printf '%s\r\n' 'REGEDIT4' '' \
    '[HKEY_CURRENT_USER\Environment]' '"TEMP"=-' '' \
    '[HKEY_LOCAL_MACHINE\System\CurrentControlSet\Control\Session Manager\Environment]' \
    '"TEMP"=-' '' >"$reg_file"
  wine regedit /s "$(to_windows "$reg_file")" >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.brivane-ready"
}

if [ ! -e "$WINEPREFIX/.brivane-ready" ]; then
  mkdir -p "$WINEPREFIX"
  # Tests started in parallel on a fresh tree make the prefix once.
  exec 9>"$WINEPREFIX.lock"
  flock 9
  [ -e "$WINEPREFIX/.brivane-ready" ] || make_prefix
  flock -u 9
  exec 9>&-
fi

gcc_dlls=$(dirname "$($triple-g++-posix -print-file-name=libstdc++-6.dll)")
pthread_dlls=/usr/$triple/lib
WINEPATH="$(to_windows "$build_dir/src");$(to_windows "$build_dir");$(to_windows "$gcc_dlls");$(to_windows "$pthread_dlls")"
export WINEPATH

if [ -n "${TEMP+set}" ]; then
  WINETEMP=$(to_windows "$TEMP")
  export WINETEMP
else
  unset WINETEMP
fi
exec wine "$@"
