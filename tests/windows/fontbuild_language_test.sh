#!/usr/bin/env bash
# velmora-fontbuild.exe speaks the language of the system Wine runs as (taken from the locale the session
# starts in): Chinese on a Chinese system, English on an English one. Its output goes to files here, not
# to a console, so it arrives as UTF-8 bytes.
#   fontbuild_language_test.sh EMULATOR VELMORA_FONTBUILD_EXE FACE LANGUAGE (en or zh)
set -euo pipefail
emulator=$1
program=$2
face=$3
language=$4
. "$(dirname "$0")/work_folder.sh"
run() { "$emulator" "$program" "$@"; }
# Windows line ends come through as they are; compare lines without them. A search reads all it is given
# (no grep -q): a reader that stops at the first match breaks the pipe, and pipefail calls that a failure.
lines() { tr -d '\r' <"$1"; }
utf8() { iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1 || fail "$1 is not UTF-8"; }
expect() {  # expect LOG TEXT-IN-ENGLISH TEXT-IN-CHINESE
  local wanted=$2
  [ "$language" = zh ] && wanted=$3
  lines "$1" | grep -F -- "$wanted" >/dev/null || fail "$(basename "$1") does not say '$wanted'"
}

run --help >"$work/help.log" 2>"$work/help-stderr.log" || fail "--help failed"
utf8 "$work/help.log"
if [ "$language" = zh ]; then
  [ "$(lines "$work/help.log" | head -n1)" = "用法：velmora-fontbuild --face NAME [选项]" ] || fail "the help does not begin with 用法："
else
  [ "$(lines "$work/help.log" | head -n1)" = "Usage: velmora-fontbuild --face NAME [options]" ] || fail "the help does not begin with Usage:"
fi
expect "$work/help.log" "  --preview PNG    after the build, write a picture" "  --preview PNG    制作完成后，画一张三种大小的重画字形的图片"
echo "ok: --help in language $language"

status=0
run --nope >"$work/usage.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "an unknown option: exit code $status, expected 2"
utf8 "$work/usage.log"
expect "$work/usage.log" "velmora-fontbuild: unknown option '--nope'" "velmora-fontbuild: 未知的选项“--nope”"
expect "$work/usage.log" "Try 'velmora-fontbuild --help'." "用“velmora-fontbuild --help”查看用法。"

status=0
run --face "No Such Face Here" --dir "$(windows_path "$work")" >"$work/refused.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "a face not installed: exit code $status, expected 2"
expect "$work/refused.log" "the face No Such Face Here is not installed" "字体 No Such Face Here 没有安装"
echo "ok: usage errors and a refused face in language $language"

run --face "$face" --size 20=22 --dir "$(windows_path "$work/out")" >"$work/build.log" 2>"$work/build-stderr.log" || fail "the build failed"
utf8 "$work/build.log"
[ "$(lines "$work/build.log" | grep -c '^ok!!!$')" = 3 ] || fail "not three 'ok!!!' from the passes"
expect "$work/build.log" "Face: $face (drawn with $face)" "字体：$face（绘制用 $face）"
expect "$work/build.log" "Table 1 (20 px, drawn at 22 px): 4893 glyphs drawn" "字形表 1（20 像素，按 22 像素画）：画了 4893 个格子"
expect "$work/build.log" "Table 3 (64 px): 4893 glyphs drawn" "字形表 3（64 像素）：画了 4893 个格子"
expect "$work/build.log" "Font file: Z:" "字体文件：Z:"
[ "$(stat -c %s "$work/out/F_FONTJ.vlm")" = 20113468 ] || fail "no F_FONTJ.vlm in out"
echo "ok: the build's report in language $language"

# On a terminal, which Wine makes the program's console, the text goes through WriteConsoleW as UTF-16:
# a Chinese name reads right whatever the system's code page (bytes would pass through 1252 on en_US).
script -qec "$(printf '%q ' "$emulator" "$program" --选项)" /dev/null >"$work/console.log" 2>&1 || true
expect "$work/console.log" "velmora-fontbuild: unknown option '--选项'" "velmora-fontbuild: 未知的选项“--选项”"
echo "ok: a console shows the text in language $language"
