#!/usr/bin/env bash
# A player who unpacked the tool into a folder of Chinese name with a blank, `默认 区域`, on a Windows of
# the locale's code page (en_US: 1252, zh_CN: 936). The settings file names a face; 保存字体 at its template
# place saves beside the program: F_FONTJ.vlm is then in that folder under its real name (no other name
# made), with the bytes velmora-fontbuild gives for the same face, and the result box shows the folder's
# name as written, as Wine's message box receives it (its trace), not `??`. The box is left as a
# screenshot, result-box-LOCALE.png, to look at.
# Runs in a Wine session of its own (own_wine_session.sh): Wine takes the code page from the locale its
# session starts in.
#   chinese_folder_window_test.sh LOCALE_DIRECTORY LOCALE EMULATOR FONTTOOL_EXE FONTBUILD_EXE
#                                 X11_WINDOW_TOOL FACE [SHOTS]
set -euo pipefail
locales=$1 locale=$2 emulator=$3 fonttool=$4 fontbuild=$5 tool=$6 face=$7 shots=${8:-}
caption='Velmora个性化字体工具  Brightmark'
fallback='WenQuanYi Zen Hei'
folder_name='默认 区域'

source "$(dirname "$0")/../app/x11_session.sh"

in_locale() { bash "$(dirname "$0")/run_in_locale.sh" "$locales" "$locale" "$@"; }
native_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }  # Wine's drive Z: is the Unix root
settings_folder="$VELMORA_WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/velmora-fonttool"
# The prefix outlives the test: the next window test there must not find this test's choices.
rm -rf "$settings_folder"
trap 'rm -rf "$settings_folder"; cleanup' EXIT
mkdir -p "$settings_folder"
printf '[build]\nface=%s\nfallback=%s\n' "$face" "$fallback" >"$settings_folder/settings.ini"

folder="$work/$folder_name"
mkdir "$folder" "$work/cli"
cp "$fonttool" "$folder/velmora-fonttool.exe"
# The message box channel traces each box's text as Wine receives it, in UTF-16.
WINEDEBUG=trace+msgbox bash "$(dirname "$0")/run_in_locale.sh" "$locales" "$locale" "$emulator" \
  "$folder/velmora-fonttool.exe" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$caption") || fail "no window titled '$caption'"
wait_until_settled "$window" || fail "the window did not finish its first paint"

# 保存字体 lies at (869, 349), 122 × 42.
xdotool mousemove --window "$window" 930 370 click 1
success=$(wait_for_window '恭喜' 300) || fail "no success box titled 恭喜 after 保存字体"
xdotool mousemove 0 0  # the pointer out of the picture
wait_until_settled "$success" || fail "the result box did not finish its paint"
[ -z "$shots" ] || { mkdir -p "$shots"; "$tool" grab "$success" "$shots/result-box-$locale.png" || true; }
xdotool windowfocus --sync "$success"
xdotool key --clearmodifiers n  # 否 (&N): the folder is not opened
wait_until_gone '恭喜' || fail "the result box did not close"

[ -f "$folder/F_FONTJ.vlm" ] || fail "no F_FONTJ.vlm in '$folder_name': $(ls -A "$folder")"
[ "$(ls -A "$work" | grep -cvxE "$folder_name|cli|config|display|xvfb.log|program.log|settle.png")" -eq 0 ] ||
  fail "a folder or file of another name was made: $(ls -A "$work")"
in_locale "$emulator" "$fontbuild" --quiet --face "$face" --fallback "$fallback" --dir "$(native_path "$work/cli")" ||
  fail "velmora-fontbuild failed"
cmp -s "$folder/F_FONTJ.vlm" "$work/cli/F_FONTJ.vlm" || fail "the window's save differs from velmora-fontbuild's build"
echo "ok: 保存字体 saved F_FONTJ.vlm in '$folder_name' ($locale), as velmora-fontbuild builds it"

# 默认 区域 in UTF-16, as Wine's trace writes it; `??` would be the name gone through a code page without it.
shown='\9ed8\8ba4 \533a\57df'
grep -F 'msgbox' "$work/program.log" | grep -F "$shown" >/dev/null ||
  fail "the result box does not show the folder's name: $(grep -F msgbox "$work/program.log" | tail -n 3)"
echo "ok: the result box names the folder as written"
close_and_expect_exit_zero "$window"

# A game folder of 40 × 游戏 is too long for the working files of a build: 保存字体 fails before the game's
# original is kept, with the folder named in the failure box.
long="$work/$(printf '游戏%.0s' $(seq 40))"
mkdir "$long"
cp "$work/cli/F_FONTJ.vlm" "$long/F_FONTJ.vlm"
printf 'Z' | dd of="$long/F_FONTJ.vlm" bs=1 seek=15668 conv=notrunc status=none  # the game's own mark
cp "$long/F_FONTJ.vlm" "$work/long-before.vlm"
printf '[build]\nface=%s\nfallback=%s\ngameFolder=%s\n' "$face" "$fallback" "$(native_path "$long")" \
  >"$settings_folder/settings.ini"
WINEDEBUG=trace+msgbox bash "$(dirname "$0")/run_in_locale.sh" "$locales" "$locale" "$emulator" \
  "$folder/velmora-fonttool.exe" >"$work/long-program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$caption") || fail "no window titled '$caption' for the long game folder"
wait_until_settled "$window" || fail "the window did not finish its first paint"
xdotool mousemove --window "$window" 930 370 click 1
failure=$(wait_for_window '制作失败' 300) || fail "no failure box titled 制作失败 for a game folder of 40 × 游戏"
xdotool windowfocus --sync "$failure"
xdotool key --clearmodifiers Return
wait_until_gone '制作失败' || fail "the failure box did not close"
# Wine's trace cuts a long text short: the box's reason begins 文件夹 and the folder, as the refusal of a
# folder too long does (its number of characters follows the long name, past what the trace shows).
grep -F 'msgbox' "$work/long-program.log" | grep -F '\r\n\6587\4ef6\5939 Z:' >/dev/null ||
  fail "the failure box does not refuse the folder: $(grep -F msgbox "$work/long-program.log" | tail -n 3)"
[ "$(ls -A "$long")" = F_FONTJ.vlm ] || fail "something was written into the long game folder: $(ls -A "$long")"
cmp -s "$work/long-before.vlm" "$long/F_FONTJ.vlm" || fail "the long game folder's F_FONTJ.vlm was changed"
echo "ok: a game folder of 40 × 游戏 is refused before its original is kept"
close_and_expect_exit_zero "$window"
