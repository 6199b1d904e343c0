#!/usr/bin/env bash
# A player who comes back: the settings file names a face, the game's folder and a size and shift for the
# 20-pixel table. Pressing 保存字体 at its template place installs into the game exactly as
# `velmora-fontbuild --install` does with the same options (the game's own file kept as F_FONTJ.vlm.orig),
# and 还原原版 puts the game's file back. Both name the fallback face, so that the platforms' default
# orders do not matter. With VELMORA_WINDOW_UNDER_WINE set, PROGRAM and FONTBUILD run the Windows programs
# under Wine (in the Wine session of own_wine_session.sh): paths are given as Windows paths, the settings
# file is under the prefix's %APPDATA%.
#   install_into_game_test.sh PROGRAM FONTBUILD X11_WINDOW_TOOL FACE [SHOTS]
set -euo pipefail
program_source=$1
fontbuild=$2
tool=$3
face=$4
shots=${5:-}
caption='Velmora个性化字体工具  Brightmark'
fallback='WenQuanYi Zen Hei'

source "$(dirname "$0")/x11_session.sh"

if [ -n "${VELMORA_WINDOW_UNDER_WINE:-}" ]; then
  # Wine's drive Z: is the Unix root.
  native_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
  settings_folder() { echo "$VELMORA_WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/velmora-fonttool"; }
  decline_key=n  # 否 (&N): a Windows box without 取消 does not close with Esc
  # The prefix outlives the test: the next window test there must not find this test's choices.
  rm -rf "$(settings_folder)"
  trap 'rm -rf "$(settings_folder)"; cleanup' EXIT
else
  native_path() { printf '%s' "$1"; }
  settings_folder() { echo "$XDG_CONFIG_HOME/velmora-fonttool"; }
  decline_key=Escape
fi

shot() { [ -z "$shots" ] || { mkdir -p "$shots"; "$tool" grab "$1" "$shots/$2.png" || true; }; }

# The game's font file, as the command-line tests make one: a build from the carried file with a byte of
# the half-width cells changed, so that it is no file of this tool's own.
mkdir "$work/carried" "$work/game" "$work/game-cli" "$work/app"
"$fontbuild" --quiet --face "$face" --dir "$(native_path "$work/carried")" || fail "velmora-fontbuild could not make the game's file"
cp "$work/carried/F_FONTJ.vlm" "$work/original.vlm"
printf 'Z' | dd of="$work/original.vlm" bs=1 seek=15668 conv=notrunc status=none
cp "$work/original.vlm" "$work/game/F_FONTJ.vlm"
cp "$work/original.vlm" "$work/game-cli/F_FONTJ.vlm"

mkdir -p "$(settings_folder)"
settings="$(settings_folder)/settings.ini"
game_folder=$(native_path "$work/game")
printf '[build]\nface=%s\nfallback=%s\ngameFolder=%s\nsize=20=22\nshift=20=1\n' "$face" "$fallback" "$game_folder" \
  >"$settings"

cp "$program_source" "$work/app/velmora-fonttool"
"$work/app/velmora-fonttool" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(wait_for_window "$caption") || fail "no window titled '$caption'"
wait_until_settled "$window" || fail "the window did not finish its first paint"
shot "$window" main-window

# 调整… lies at (905, 664), 108 × 28: a window of its own with the three tables before and after;
# Esc closes it as any dialog, and changes nothing.
xdotool mousemove --window "$window" 959 678 click 1
adjust=$(wait_for_window '调整' 60) || fail "调整… opened no window titled 调整"
wait_until_settled "$adjust" || fail "the adjustment window did not finish its paint"
shot "$adjust" adjustment-window
xdotool windowfocus --sync "$adjust"
xdotool key --clearmodifiers Escape
wait_until_gone '调整' || fail "Esc did not close the adjustment window"
grep -qx 'size=20=22' "$settings" || fail "cancelling the adjustments changed them: $(cat "$settings")"

# 保存字体 lies at (869, 349), 122 × 42: nothing is asked before the build, the result box comes after.
xdotool mousemove --window "$window" 930 370 click 1
success=$(wait_for_window '恭喜' 300) || fail "no success box titled 恭喜 after 保存字体"
shot "$success" result-box
xdotool windowfocus --sync "$success"
xdotool key --clearmodifiers "$decline_key"  # 否: the folder is not opened
wait_until_gone '恭喜' || fail "the result box did not close"
[ -z "$(find_windows '提示')" ] || fail "a 提示 box came up around the save"

"$fontbuild" --quiet --face "$face" --fallback "$fallback" --size 20=22 --shift 20=1 \
  --install "$(native_path "$work/game-cli")" || fail "velmora-fontbuild --install failed"
cmp -s "$work/game/F_FONTJ.vlm" "$work/game-cli/F_FONTJ.vlm" || fail "the window's install differs from velmora-fontbuild --install"
cmp -s "$work/game/F_FONTJ.vlm.orig" "$work/original.vlm" || fail "F_FONTJ.vlm.orig is not the folder's first file"
cmp -s "$work/game/F_FONTJ.vlm" "$work/original.vlm" && fail "nothing was installed"
echo "ok: 保存字体 installed as velmora-fontbuild --install does, the original kept as F_FONTJ.vlm.orig"
echo "F_FONTJ.vlm md5 $(md5sum <"$work/game/F_FONTJ.vlm" | cut -d' ' -f1)"

# 还原原版 lies at (905, 630), 108 × 28: it asks first (是 is the default), then puts the original back.
xdotool mousemove --window "$window" 959 644 click 1
question=$(wait_for_window '提示' 60) || fail "还原原版 asked nothing"
xdotool windowfocus --sync "$question"
xdotool key --clearmodifiers Return
wait_until_gone '提示' 30 || true
done_box=$(wait_for_window '提示' 60) || fail "no notice after restoring"
cmp -s "$work/game/F_FONTJ.vlm" "$work/original.vlm" || fail "还原原版 did not bring the original back"
[ -f "$work/game/F_FONTJ.vlm.orig" ] || fail "the original is gone after restoring"
echo "ok: 还原原版 brought the original back"
xdotool windowfocus --sync "$done_box"
xdotool key --clearmodifiers Return
wait_until_gone '提示' || fail "the notice did not close"

grep -qxF "gameFolder=$game_folder" "$settings" || fail "the settings file lost the game folder: $(cat "$settings")"
close_and_expect_exit_zero "$window"
echo "ok: closed with exit code 0"
