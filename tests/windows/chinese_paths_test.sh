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
