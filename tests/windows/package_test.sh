#!/usr/bin/env bash
# The download as a player meets it: `package` makes velmora-fonttool-VERSION-win64.zip; its top level
# holds both programs, 使用说明.txt (UTF-8 name and text) and the notices; unpacked into a folder whose
# name has Chinese characters and blanks, the builder runs from there on a Chinese (code page 936)
# system and leaves F_FONTJ.vlm beside it.
#   package_test.sh BUILD_DIRECTORY VERSION LOCALE_DIRECTORY EMULATOR FACE
set -euo pipefail
build=$1 version=$2 locales=$3 emulator=$4 face=$5
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8  # the archive's Chinese file name, packed and unpacked
export VELMORA_WINEPREFIX="${VELMORA_WINEPREFIX:-$build/wineprefix}"  # not one inside the player's folder
. "$here/work_folder.sh"

archive="$build/velmora-fonttool-$version-win64.zip"
rm -f "$archive"
cmake --build "$build" --target package >"$work/package.log" 2>&1 || fail "the package target failed"
[ -f "$archive" ] || fail "no $archive"
echo "ok: $(basename "$archive"), $(stat -c %s "$archive") bytes"

expected=$(printf '%s\n' LICENSE THIRD-PARTY-NOTICES.txt velmora-fontbuild.exe velmora-fonttool.exe 使用说明.txt | sort)
listed=$(cmake -E tar tf "$archive" | sort)
[ "$listed" = "$expected" ] || fail "the archive holds: $(echo "$listed" | tr '\n' ' ')"

# Windows reads an entry's name as UTF-8 only when the entry says so (general purpose flag bit 11).
offset=$(grep -obUaF "使用说明.txt" "$archive" | sed -n 1p | cut -d: -f1)
[ -n "$offset" ] || fail "the archive does not name 使用说明.txt in UTF-8"
header=$((offset - 30))
[ "$(od -An -tx1 -j "$header" -N4 "$archive" | tr -d ' \n')" = 504b0304 ] || fail "no local header before the name"
flags=$(od -An -tu2 -j $((header + 6)) -N2 "$archive" | tr -d ' ')
[ $((flags & 0x800)) -ne 0 ] || fail "使用说明.txt is not marked as a UTF-8 name (flags $flags)"
echo "ok: the five files at the top level, names in UTF-8"

folder="$work/游戏 字体 工具"
mkdir -p "$folder"
(cd "$folder" && cmake -E tar xf "$archive") || fail "unpacking failed"
[ "$(head -c 3 "$folder/使用说明.txt" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "使用说明.txt has no byte-order mark"
# The guide's way: the tool keeps the original itself and puts it back; no copy made by hand.
for words in "F_FONTJ.vlm.orig" "还原原版" "游戏文件夹…" "--install" "--restore" "--find-game" "更多信息" "仍要运行"; do
  grep -qF -- "$words" "$folder/使用说明.txt" || fail "使用说明.txt does not mention $words"
done
! grep -qF ".bak" "$folder/使用说明.txt" || fail "使用说明.txt still has the player copy the original by hand (.bak)"

cd "$folder"
run() { bash "$here/run_in_chinese_locale.sh" "$locales" "$emulator" "$folder/velmora-fontbuild.exe" "$@"; }
run --version >"$work/version.log" 2>"$work/version-stderr.log" || fail "--version failed"
[ "$(tr -d '\r' <"$work/version.log")" = "velmora-fontbuild $version" ] || fail "--version says '$(cat "$work/version.log")'"
run --face "$face" --quiet >"$work/build.log" 2>&1 || fail "the build in $folder failed"
[ "$(stat -c %s F_FONTJ.vlm)" = 20113468 ] || fail "no F_FONTJ.vlm of the right size beside the program"
[ ! -e wineprefix ] || fail "a Wine prefix was made in the player's folder"
echo "ok: velmora-fontbuild.exe $version built F_FONTJ.vlm in '$folder' with code page 936"
