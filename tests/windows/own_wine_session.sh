#!/usr/bin/env bash
# Runs a test that shows windows under Wine in a Wine session of its own: a prefix that only such tests
# use, one test at a time (ctest's resource lock), ended before and after. Wine's desktop process lives
# as long as its session and stays on the X server it first met, so two tests with X servers of their
# own, or one test and a test without a display, must not share a session.
#   own_wine_session.sh PREFIX COMMAND [ARGUMENTS...]
set -uo pipefail
prefix=$1
shift
export VELMORA_WINEPREFIX="$prefix"
# Ends the session and waits for it to be gone, up to a minute (a loaded machine, a first prefix).
end_session() {
  WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1
  WINEPREFIX="$prefix" timeout 60 wineserver -w >/dev/null 2>&1 ||
    echo "own_wine_session: the Wine session in $prefix did not end within 60 s" >&2
}
[ -f "$prefix/system.reg" ] && end_session
"$@"
status=$?
end_session
exit $status
