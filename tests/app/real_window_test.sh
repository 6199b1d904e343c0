#!/usr/bin/env bash
# The window program as a person meets it, on an X server of its own (Xvfb, no window manager):
# found by its caption, mapped at (200, 10); Esc and Enter do not end it; 保存字体 before any choice
# shows the "提示" box; closing the window (as a window manager's close box does) ends it with code 0.
# Leaves a screenshot of the window in the artefacts directory.
#   real_window_test.sh PROGRAM X11_WINDOW_TOOL ARTIFACTS_DIRECTORY
set -euo pipefail
program=$1
tool=$2
artifacts=$3
caption='Velmora个性化字体工具  Brightmark'

source "$(dirname "$0")/x11_session.sh"

# Captions of all mapped windows of the program that have one.
window_captions() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --pid "$program_pid" --name '' 2>/dev/null); do
    xdotool getwindowname "$candidate" 2>/dev/null
  done | grep -v '^$' || true
}

"$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(wait_for_window "$caption") || fail "no mapped window titled '$caption'"
[ "$(xdotool getwindowname "$window")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$window")'"
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ -n "${VELMORA_WINDOW_IN_OWN_FRAME:-}" ]; then
  # The program draws its own frame around the client area that X maps (Windows programs under Wine
  # without a window manager): the frame's corner is at (200, 10), the client a border and a caption
  # further in.
  { [ $((X - 200)) -ge 0 ] && [ $((X - 200)) -le 10 ] && [ $((Y - 10)) -ge 0 ] && [ $((Y - 10)) -le 40 ]; } ||
    fail "client area at ($X, $Y), expected just inside a frame at (200, 10)"
  [ "${WIDTH}x${HEIGHT}" = "1023x764" ] || fail "client area is ${WIDTH}x${HEIGHT}, expected 1023x764"
else
  [ "$X,$Y" = "200,10" ] || fail "window placed at ($X, $Y), expected (200, 10)"
  [ "${WIDTH}x${HEIGHT}" = "1023x764" ] || fail "window is ${WIDTH}x${HEIGHT}, expected 1023x764"
fi
echo "ok: window $window mapped at ($X, $Y), ${WIDTH}x${HEIGHT}"

wait_until_settled "$window" || fail "the window did not finish its first paint"
mkdir -p "$artifacts"
"$tool" grab "$window" "$artifacts/window.png" || fail "no screenshot"
echo "ok: screenshot in $artifacts/window.png"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Escape
xdotool key --clearmodifiers Return

# 保存字体: the middle of its rectangle (579, 215, 81 × 26 of the 682 × 470 dialog units), in this
# window's pixels: (929, 370) at 1.5 × 1.625 pixels a unit. The program handles its input in order:
# once the click's box is up, Esc and Enter have been handled too.
xdotool mousemove --window "$window" $(((579 * 2 + 81) * WIDTH / (2 * 682))) $(((215 * 2 + 26) * HEIGHT / (2 * 470))) \
  click 1
if ! notice=$(wait_for_window '提示' 60); then
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended after Esc and Enter"
  fail "no window titled 提示 after 保存字体 without a face"
fi
[ -n "$(find_windows "$caption")" ] || fail "the window is gone after Esc and Enter"
[ "$(window_captions | sort)" = "$(printf '%s\n' "$caption" '提示' | sort)" ] ||
  fail "windows after Esc, Enter and 保存字体: $(window_captions | tr '\n' ',') (expected one 提示 box)"
echo "ok: Esc and Enter did nothing; 保存字体 before any choice shows 提示 ($notice)"
xdotool windowfocus --sync "$notice"
xdotool key --clearmodifiers Return
wait_until_gone '提示' || fail "the 提示 box did not close with Enter"

close_and_expect_exit_zero "$window"
echo "ok: closing the window ended the program with exit code 0"
