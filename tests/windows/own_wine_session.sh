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
end_session() { WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1; WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1; }
[ -f "$prefix/system.reg" ] && end_session
"$@"
status=$?
end_session
exit $status
