#!/usr/bin/env bash
# One font file, two platforms: F_FONTJ.vlm built with the same face by the Linux builder (our FreeType
# layer) and by the Windows one under Wine (the platform's own glyph outlines), compared cell by cell.
# Every difference is listed by table and code; only characters that the two platforms do not decode
# alike from code page 936 may differ. The two reports name the same faces and counts.
# Options after the nine arguments (--bold, --italic, --fallback FACE, --contrast, --weight, --verbose) go to
# both builds; with --verbose the fallback faces' matched heights and shifts are compared too.
#   two_platform_test.sh FACE EMULATOR LINUX_FONTBUILD WINDOWS_FONTBUILD_EXE FONTCOMPARE LINUX_GBKDUMP
#                        WINDOWS_GBKDUMP_EXE CODE_MAP VARIANT_MAP [BUILD OPTIONS...]
set -euo pipefail
face=$1 emulator=$2 linux_build=$3 windows_build=$4 compare=$5 linux_dump=$6 windows_dump=$7
code_map=$8 variant_map=$9
shift 9
options=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/windows"
seconds() { date +%s.%N; }

start=$(seconds)
"$linux_build" --face "$face" "${options[@]}" --dir "$work/linux" >"$work/linux.log" 2>&1 ||
  { cat "$work/linux.log"; echo "FAIL: the Linux build failed"; exit 1; }
middle=$(seconds)
"$emulator" "$windows_build" --face "$face" "${options[@]}" --dir "$work/windows" >"$work/windows.log" 2>&1 ||
  { cat "$work/windows.log"; echo "FAIL: the Windows build failed"; exit 1; }
end=$(seconds)
awk -v face="$face" -v opts="${options[*]}" -v a="$start" -v b="$middle" -v c="$end" \
  'BEGIN { printf "build with %s %s: Linux %.2f s, Windows under Wine %.2f s\n", face, opts, b - a, c - b }'

# The report's lines about faces and tables (not its time or paths).
report() { tr -d '\r' <"$1" | grep -E '^(Face: |Table [0-9]|.* lacks |Fallback .* matched: )' || true; }
report "$work/linux.log" >"$work/linux.report"
report "$work/windows.log" >"$work/windows.report"
cat "$work/linux.report"
[ -s "$work/linux.report" ] || { cat "$work/linux.log"; echo "FAIL: the Linux build printed no report"; exit 1; }
# Differing reports fail the test after the cells are compared too, so that both are told.
reports_differ=0
diff "$work/linux.report" "$work/windows.report" || reports_differ=1

"$linux_dump" >"$work/linux.decoding"
"$emulator" "$windows_dump" >"$work/windows.decoding"
cells=0
"$compare" "$work/linux/F_FONTJ.vlm" "$work/windows/F_FONTJ.vlm" "$code_map" "$variant_map" \
  "$work/linux.decoding" "$work/windows.decoding" || cells=$?
[ "$reports_differ" = 0 ] || { echo "FAIL: the two platforms report different faces or counts"; exit 1; }
exit "$cells"
