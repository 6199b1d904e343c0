#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: the program, a desktop menu entry that starts it, and the
# icon in each usual size, where a desktop looks for them, and the licence notices.
#   install_test.sh BUILD_DIRECTORY
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
program="$prefix/bin/velmora-fonttool"
[ -x "$program" ] || fail "no program at $program"

entry="$prefix/share/applications/velmora-fonttool.desktop"
[ -f "$entry" ] || fail "no menu entry at $entry"
grep -qx "Exec=\"$program\"" "$entry" || fail "the entry does not start $program: $(grep '^Exec=' "$entry")"
grep -qx "Icon=velmora-fonttool" "$entry" || fail "the entry names no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
fi

for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/velmora-fonttool.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # PNG: width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is ${width}x${height}"
done
for notice in LICENSE THIRD-PARTY-NOTICES.txt; do
  [ -s "$prefix/share/doc/velmora_fonttool/$notice" ] || fail "no $notice in share/doc/velmora_fonttool"
done
echo "ok: installed into $prefix"
