#!/usr/bin/env bash
# What a newcomer does, on an X server of its own (Xvfb): start the window program, choose a Chinese
# face in our chooser (one lacking some characters: a notice says so), see the preview change, save, get the success box and find the rebuilt
# F_FONTJ.vlm beside the program, the same file the command-line builder makes with that face.
# The program runs from a copy in a scratch directory, since it writes beside itself.
#   choose_and_save_test.sh PROGRAM FONTBUILD X11_WINDOW_TOOL FACE
set -euo pipefail
program_source=$1
fontbuild=$2
tool=$3
face=$4
caption='Velmora个性化字体工具  Brightmark'

source "$(dirname "$0")/x11_session.sh"

# The preview lines' strip of the window, as a checksum of its pixels.
preview_pixels() {
  "$tool" grab "$1" "$work/shot.png" 278 579 620 91 && md5sum <"$work/shot.png"
}

mkdir "$work/app"
cp "$program_source" "$work/app/velmora-fonttool"
"$work/app/velmora-fonttool" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(wait_for_window "$caption") || fail "no window titled '$caption'"
wait_until_settled "$window" || fail "the window did not finish its first paint"
before=$(preview_pixels "$window") || fail "no screenshot"

# 选择字体 lies at (869, 281), 122 × 42, in the window.
xdotool mousemove --window "$window" 930 302 click 1
chooser=$(wait_for_window '选择字体' 60) || fail "no font dialog titled 选择字体"
xdotool windowfocus --sync "$chooser"
xdotool type --delay 20 "$face"
xdotool key --clearmodifiers Return
wait_until_gone '选择字体' || fail "the font dialog did not close with Enter"
# The face lacks some of the game's characters: a notice says how many and which face supplies them.
notice=$(wait_for_window '提示' 60) || fail "no 提示 box saying what $face lacks"
xdotool windowfocus --sync "$notice"
xdotool key --clearmodifiers Return
wait_until_gone '提示' || fail "the 提示 box did not close with Enter"
echo "ok: the 提示 box told what $face lacks"
# The preview redraws in the chosen face.
deadline=$((SECONDS + 60))
until [ "$(preview_pixels "$window")" != "$before" ] || [ $SECONDS -ge $deadline ]; do sleep 0.1; done
[ "$(preview_pixels "$window")" != "$before" ] || fail "the preview did not change within 60 s of choosing $face"
echo "ok: chose $face, the preview changed"

# 保存字体 lies at (869, 349), 122 × 42. While the build runs, the pointer over the window shows a busy
# cursor; the result box brings back the arrow.
xdotool mousemove --window "$window" 930 370
arrow=$("$tool" cursor) || fail "cannot read the cursor"
xdotool click 1
busy=""
deadline=$((SECONDS + 300))
while [ $SECONDS -lt $deadline ] && [ -z "$(find_windows '恭喜')" ]; do
  [ "$("$tool" cursor)" != "$arrow" ] && { busy=1; break; }
  sleep 0.02
done
[ -n "$busy" ] || fail "no busy cursor while the build ran"
success=$(wait_for_window '恭喜' 300) || fail "no success box titled 恭喜 after 保存字体"
[ "$("$tool" cursor)" = "$arrow" ] || fail "the cursor is not the arrow while the result box is up"
echo "ok: busy cursor during the build, the arrow with the result box"
font="$work/app/F_FONTJ.vlm"
[ -f "$font" ] || fail "no F_FONTJ.vlm beside the program"
[ "$(stat -c %s "$font")" -eq 20113468 ] || fail "F_FONTJ.vlm is $(stat -c %s "$font") bytes"
[ ! -e "$work/app/DATA1" ] && [ ! -e "$work/app/DATA2" ] || fail "the working files are left behind"
echo "ok: saved, 恭喜 shown, F_FONTJ.vlm beside the program"
mkdir "$work/cli"
"$fontbuild" --face "$face" --dir "$work/cli" --quiet || fail "velmora-fontbuild failed"
cmp -s "$font" "$work/cli/F_FONTJ.vlm" || fail "the saved font differs from velmora-fontbuild's with $face"
echo "ok: the saved font is velmora-fontbuild's with $face"

xdotool windowfocus --sync "$success"
xdotool key --clearmodifiers Return
# 是 opens the folder; where no file manager can be started for it (a bare X server), a 提示 box says so.
if notice=$(wait_for_window '提示' 10); then
  xdotool windowfocus --sync "$notice"
  xdotool key --clearmodifiers Return
  wait_until_gone '提示' || fail "the box saying the folder could not be opened did not close with Enter"
  echo "ok: no file manager to open the folder with, and a box said so"
fi
close_and_expect_exit_zero "$window"
echo "ok: closed with exit code 0"
