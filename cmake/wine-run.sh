#!/usr/bin/env bash
# Runs a Windows program under Wine: CMake's emulator for the cross build.
# The prefix lives in the build tree (VELMORA_WINEPREFIX, or wineprefix/ in the current build directory
# found from the program's path) and is created once, under a lock, so that parallel tests share it.
set -euo pipefail

program="$1"
shift
if [ -z "${VELMORA_WINEPREFIX:-}" ]; then
  dir="$(cd "$(dirname "$program")" && pwd)"
  while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir="$(dirname "$dir")"; done
  [ -f "$dir/CMakeCache.txt" ] || dir="$(pwd)"
  VELMORA_WINEPREFIX="$dir/wineprefix"
fi
export WINEPREFIX="$VELMORA_WINEPREFIX"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No .NET or HTML engine: nothing of ours needs them, and Wine would offer to download them.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

wine_program=wine
command -v wine >/dev/null 2>&1 || wine_program=/usr/lib/wine/wine64

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine-run: creating the Wine prefix $WINEPREFIX" >&2
    DISPLAY= "$wine_program" wineboot --init >/dev/null 2>&1 || true
    wineserver -w || true
  fi
) 9>"$WINEPREFIX.lock"

exec "$wine_program" "$program" "$@"
