#!/usr/bin/env bash
# velmora-fontbuild.exe as a person uses it on Windows: copied into a folder of its own (with a blank in
# its name), run there, leaving F_FONTJ.vlm beside it and no working files.
#   fontbuild_end_to_end_test.sh EMULATOR VELMORA_FONTBUILD_EXE FACE
set -euo pipefail
emulator=$1
program=$2
face=$3

# The build tree's prefix, not a new one in the program's folder that Wine may still write to when the
# folder is removed.
export VELMORA_WINEPREFIX="${VELMORA_WINEPREFIX:-$(cd "$(dirname "$program")/.." && pwd)/wineprefix}"
. "$(dirname "$0")/work_folder.sh"
folder="$work/Velmora tool"
mkdir -p "$folder"
cp "$program" "$folder/velmora-fontbuild.exe"
cd "$folder"
run() { "$emulator" "$folder/velmora-fontbuild.exe" "$@"; }

status=0
run >"$work/usage.log" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "no options: exit code $status, expected 2"
grep -q "velmora-fontbuild: " "$work/usage.log" || fail "no usage error"
run --help >"$work/help.log" 2>&1 || fail "--help failed"
grep -q -- "--preview PNG" "$work/help.log" || fail "--help does not list --preview"

# Windows line ends come through as they are; compare lines without them.
lines() { tr -d '\r' <"$1" >"$1.lines"; }

run --list-faces >"$work/faces.log" 2>&1 || fail "--list-faces failed"
lines "$work/faces.log"
grep -qx "$face" "$work/faces.log.lines" || fail "--list-faces does not name $face"
if grep -q '^@' "$work/faces.log.lines"; then fail "--list-faces names vertical variants"; fi
# Judged by the glyphs each face holds, as on Linux: a face tagged for other languages is listed, a Latin
# one is not.
grep -qx "Droid Sans Fallback" "$work/faces.log.lines" || fail "--list-faces does not name Droid Sans Fallback"
if grep -qx "DejaVu Sans" "$work/faces.log.lines"; then fail "--list-faces names DejaVu Sans"; fi
echo "ok: usage, help and the Chinese faces"

run --face "$face" --preview preview.png >"$work/build.log" 2>"$work/build-stderr.log" || fail "the build failed"
lines "$work/build.log"
[ "$(grep -c '^ok!!!$' "$work/build.log.lines")" = 3 ] || fail "not three 'ok!!!' from the passes"
grep -q "Table 3 (64 px): " "$work/build.log" || fail "no report of table 3"
[ "$(stat -c %s F_FONTJ.vlm)" = 20113468 ] || fail "F_FONTJ.vlm is missing beside the program or has the wrong size"
for working in DATA1 DATA2 .velmora-build-*; do [ ! -e "$working" ] || fail "the working file $working was left behind"; done
[ "$(head -c 8 preview.png | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "preview.png is no PNG"
echo "ok: F_FONTJ.vlm built beside the program, working files removed, preview written"

# A build directory given with Windows separators; the earlier file there is replaced.
mkdir -p "$work/out"
echo old >"$work/out/F_FONTJ.vlm"
windows_dir=$(WINEDEBUG=-all winepath -w "$work/out" 2>/dev/null || true)
[ -n "$windows_dir" ] || windows_dir=$(windows_path "$work/out")
run --face "$face" --quiet --dir "$windows_dir" >"$work/dir.log" 2>&1 || fail "the build into $windows_dir failed"
cmp -s F_FONTJ.vlm "$work/out/F_FONTJ.vlm" || fail "the build into $windows_dir differs from the one beside the program"
echo "ok: --dir $windows_dir"
