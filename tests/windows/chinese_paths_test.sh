#!/usr/bin/env bash
# velmora-fontbuild.exe with Chinese folder and face names on a system of the code page that Wine takes
# from the locale it starts in (1252 for an English one, 936 for a Chinese one): every name has to reach
# the system as UTF-16, whatever that code page writes.
#   chinese_paths_test.sh EMULATOR VELMORA_FONTBUILD_EXE FACE CHINESE_FACE_NAME LANGUAGE (en or zh)
set -euo pipefail
emulator=$1
program=$2
face=$3
chinese_face=$4
language=$5
. "$(dirname "$0")/work_folder.sh"
run() { "$emulator" "$program" "$@"; }

# The session really runs in the language this run is about (cmd answers in it).
"$emulator" cmd /c chcp >"$work/chcp.log" 2>&1 || true
if grep -q "Active code page" "$work/chcp.log"; then system=en; else system=zh; fi
[ "$system" = "$language" ] || fail "Wine does not run as a system in language $language here"

# A folder that is not there yet, two levels deep, with blanks: made under its real names.
target="$work/中文 目录/新 文件夹"
run --face "$face" --quiet --dir "$(windows_path "$target")" >"$work/dir.log" 2>&1 || fail "the build into 中文 目录\\新 文件夹 failed"
[ "$(stat -c %s "$target/F_FONTJ.vlm")" = 20113468 ] || fail "F_FONTJ.vlm is not in 中文 目录/新 文件夹"
[ "$(ls -A "$work/中文 目录")" = "新 文件夹" ] || fail "other folders beside 新 文件夹: $(ls -A "$work/中文 目录")"
echo "ok: --dir 中文 目录\\新 文件夹 made and built into"

# A folder that cannot be made leaves nothing behind, and the message names it as it is written.
echo file >"$work/文件"
status=0
run --face "$face" --quiet --dir "$(windows_path "$work/文件/子 目录")" >"$work/refused.log" 2>&1 || status=$?
[ "$status" -ne 0 ] || fail "a folder below a file was accepted"
grep -q "文件.子 目录" "$work/refused.log" || fail "the refusal does not name 文件\\子 目录"
[ "$(cat "$work/文件")" = file ] || fail "the file in the way was changed"
echo "ok: a folder that cannot be made is refused by its name"

# The game's folder: the original kept beside it as .orig.
game="$work/游戏 目录"
mkdir -p "$game"
# The game's own file: a build of ours with a mark in a half-width cell, which no build redraws.
cp "$target/F_FONTJ.vlm" "$work/original.vlm"
printf 'Z' | dd of="$work/original.vlm" bs=1 seek=15668 conv=notrunc status=none
cp "$work/original.vlm" "$game/F_FONTJ.vlm"
run --face "$face" --quiet --install "$(windows_path "$game")" >"$work/install.log" 2>&1 || fail "--install into 游戏 目录 failed"
cmp -s "$work/original.vlm" "$game/F_FONTJ.vlm.orig" || fail "游戏 目录 has no F_FONTJ.vlm.orig of the original"
echo "ok: --install 游戏 目录 keeps F_FONTJ.vlm.orig there"

# The face by its Chinese name.
mkdir -p "$work/by-name"
run --face "$chinese_face" --quiet --dir "$(windows_path "$work/by-name")" >"$work/chinese-face.log" 2>&1 ||
  fail "--face $chinese_face failed"
cmp -s "$target/F_FONTJ.vlm" "$work/by-name/F_FONTJ.vlm" || fail "--face $chinese_face drew other glyphs than --face $face"
echo "ok: --face $chinese_face"

# A game folder of 40 × 游戏 is too long for the working files a build makes in it: refused before the
# original is kept, saying how many characters a folder may have (223, or 76 Chinese ones).
long="$work/$(printf '游戏%.0s' $(seq 40))"
mkdir -p "$long"
cp "$work/original.vlm" "$long/F_FONTJ.vlm"
status=0
run --face "$face" --quiet --install "$(windows_path "$long")" >"$work/long.log" 2>&1 || status=$?
[ "$status" = 2 ] || fail "a game folder of 40 × 游戏 was not refused as wrong usage (exit $status)"
grep -q "223" "$work/long.log" && grep -q "76" "$work/long.log" || fail "the refusal does not say how long a folder may be"
[ "$(ls -A "$long")" = F_FONTJ.vlm ] || fail "something was written into the long folder: $(ls -A "$long")"
cmp -s "$work/original.vlm" "$long/F_FONTJ.vlm" || fail "the long folder's F_FONTJ.vlm was changed"
echo "ok: a folder of 40 × 游戏 is refused before anything is written"

# Names Windows takes for something else are refused before anything is built or made: a device as the
# picture, a folder name ending in a blank or a dot (which Windows would drop).
mkdir -p "$work/devices"
for preview in CON nul.png "COM1.png" "Lpt9" "picture."; do
  status=0
  run --face "$face" --quiet --dir "$(windows_path "$work/devices")" --preview "$preview" >"$work/device.log" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "--preview $preview was not refused as wrong usage (exit $status)"
  grep -q "$preview" "$work/device.log" || fail "the refusal of --preview $preview does not name it"
  [ -z "$(ls -A "$work/devices")" ] || fail "--preview $preview: something was built: $(ls -A "$work/devices")"
done
for dir in "out " "out." "新 文件夹." "aux"; do
  status=0
  run --face "$face" --quiet --dir "$(windows_path "$work/made/$dir")" >"$work/dir-name.log" 2>&1 || status=$?
  [ "$status" = 2 ] || fail "--dir '$dir' was not refused as wrong usage (exit $status)"
  [ ! -e "$work/made" ] || fail "--dir '$dir' left $(ls -A "$work/made") behind"
done
echo "ok: device names and names ending in a blank or dot are refused, nothing left behind"
