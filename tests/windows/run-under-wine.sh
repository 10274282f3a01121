#!/usr/bin/env bash
# Builds the CAN core and adapter layer for 64-bit Windows with MinGW-w64 and runs their test
# under wine, once per scenario, each in a directory holding only the DLLs it needs.
# Everything built stays in WORKDIR.
#
# Usage: run-under-wine.sh WORKDIR
# Exit status: 0 when every scenario passes, or 77 when this machine cannot build or run
# Windows programs (the reason is printed on a line starting with "SKIPPED:").
set -euo pipefail

work=$1
here=$(cd "$(dirname "$0")" && pwd)
skip()
{
  echo "SKIPPED: $*"
  exit 77
}

command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  skip "x86_64-w64-mingw32-g++-posix is not installed (Debian package g++-mingw-w64-x86-64-posix)"
wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
  if command -v "$candidate" >/dev/null; then
    wine=$(command -v "$candidate")
    break
  fi
done
[ -n "$wine" ] || skip "wine is not installed (Debian package wine64)"
wineserver=""
for candidate in wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver; do
  if command -v "$candidate" >/dev/null; then
    wineserver=$(command -v "$candidate")
    break
  fi
done

mkdir -p "$work"
work=$(cd "$work" && pwd)
cmake -S "$here/mingw" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/configure.log" 2>&1 || {
  cat "$work/configure.log"
  exit 1
}
cmake --build "$work/build" -j 2

# A wine prefix of our own, quiet, without the Mono and Gecko installers. It takes some
# 700 MB, so it goes once the scenarios have run (with the wine server that serves it).
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup()
{
  if [ -n "$wineserver" ]; then
    "$wineserver" -k >/dev/null 2>&1 || true
    "$wineserver" -w >/dev/null 2>&1 || true
  fi
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT

failed=0
run_scenario()
{
  local scenario=$1
  shift
  local dir=$work/scenarios/$scenario
  rm -rf "$dir"
  mkdir -p "$dir"
  cp "$work/build/bin/test_windows_adapters.exe" "$dir/"
  local dll
  for dll in "$@"; do
    cp "$work/build/$dll" "$dir/"
  done
  echo "== $scenario: ${*:-no vendor DLL}"
  # The standard error holds the NI-CAN diagnostics of every absent interface: shown only
  # when the scenario fails.
  if (cd "$dir" && timeout 300 "$wine" ./test_windows_adapters.exe "$scenario" >stdout.txt 2>stderr.txt); then
    tr -d '\r' <"$dir/stdout.txt"
  else
    failed=1
    tr -d '\r' <"$dir/stdout.txt"
    echo "-- standard error of $scenario:"
    tr -d '\r' <"$dir/stderr.txt"
  fi
}
run_scenario both dll/NICAN.dll dll/PCANBasic.dll
run_scenario pcan-only dll/PCANBasic.dll
run_scenario none
run_scenario incomplete dll-incomplete/NICAN.dll dll/PCANBasic.dll
exit $failed
