#!/usr/bin/env bash
# Without a display the window program says so in one plain line, shows how to build the font with
# velmora-fontbuild instead, and exits with code 2 (rather than letting the toolkit abort).
set -uo pipefail
program=$1
failures=0

expect_no_display() {
  local what=$1
  shift
  local output status
  output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$program" 2>&1)
  status=$?
  if [ "$status" -ne 2 ]; then
    echo "FAIL ($what): exit code $status, expected 2; output: $output"
    failures=$((failures + 1))
  elif [ "$(printf '%s\n' "$output" | wc -l)" -ne 1 ] || ! grep -q 'no display' <<<"$output" ||
       ! grep -q 'velmora-fontbuild --face NAME' <<<"$output"; then
    echo "FAIL ($what): expected one line naming velmora-fontbuild --face NAME, got: $output"
    failures=$((failures + 1))
  else
    echo "ok ($what): $output"
  fi
}

expect_no_display "DISPLAY unset" env -u DISPLAY
# A display number nobody serves.
expect_no_display "no X server at the display" env DISPLAY=":$((50000 + $$ % 10000))"
exit $((failures > 0))
