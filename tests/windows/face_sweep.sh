#!/usr/bin/env bash
# Every face the builders list, in regular, bold and italic, built by the Linux builder and by the
# Windows one under Wine and compared by two_platform_test.sh: per face and style, the report lines and
# the cells that differ, then a table of all. Fails when the two --list-faces outputs differ, and when any
# face fails on either platform (a listed face refused or not opened counts as a failure, not a skip), or
# reports or draws differently apart from the excused cells.
#   face_sweep.sh EMULATOR LINUX_FONTBUILD WINDOWS_FONTBUILD_EXE FONTCOMPARE LINUX_GBKDUMP WINDOWS_GBKDUMP_EXE
#                 CODE_MAP VARIANT_MAP [FACE...]
# Without faces, every face --list-faces lists; a face given must be listed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
emulator=$1 linux_build=$2 windows_build=$3
tools=("$@")
tools=("${tools[@]:3:5}")  # FONTCOMPARE LINUX_GBKDUMP WINDOWS_GBKDUMP_EXE CODE_MAP VARIANT_MAP
shift 8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$linux_build" --list-faces >"$work/linux.faces"
"$emulator" "$windows_build" --list-faces | tr -d '\r' >"$work/windows.faces"
failed=0
if ! diff "$work/linux.faces" "$work/windows.faces" >"$work/faces.diff"; then
  echo "FAIL: --list-faces differs between Linux (<) and Windows (>):"
  cat "$work/faces.diff"
  failed=1
fi

faces=("$@")
if [ ${#faces[@]} = 0 ]; then mapfile -t faces <"$work/linux.faces"; fi
[ ${#faces[@]} -gt 0 ] || { echo "FAIL: no face is listed"; exit 1; }

styles=(regular bold italic)
declare -A outcome
for face in "${faces[@]}"; do
  listed=1
  grep -qxF -- "$face" "$work/linux.faces" || listed=0
  for style in "${styles[@]}"; do
    options=()
    [ "$style" = regular ] || options=("--$style")
    log="$work/case.log"
    status=0
    if [ "$listed" = 1 ]; then
      bash "$here/two_platform_test.sh" "$face" "$emulator" "$linux_build" "$windows_build" "${tools[0]}" \
        "${tools[1]}" "${tools[2]}" "${tools[3]}" "${tools[4]}" "${options[@]}" >"$log" 2>&1 || status=$?
    else
      echo "FAIL: $face is not listed by --list-faces" >"$log"
      status=1
    fi
    cells=$(grep -E '^[0-9]+ cells compared' "$log" | sed -E 's/^[0-9]+ cells compared, ([0-9]+) differ, ([0-9]+) of them excused.*/\1 \2/' || true)
    differ=${cells% *} excused=${cells#* }
    if [ -z "$cells" ]; then
      verdict=$(grep -m1 '^FAIL' "$log" | sed 's/^FAIL: //' || true)
      verdict=${verdict:-failed}
    elif [ "$((differ - excused))" -gt 0 ]; then
      verdict="$((differ - excused)) cells differ"
    else
      verdict="same bytes"
      [ "$excused" = 0 ] || verdict+=" ($excused excused)"
    fi
    grep -q '^FAIL: the two platforms report different' "$log" && verdict+=", reports differ"
    [ "$status" = 0 ] || failed=1
    outcome["$face|$style"]=$verdict
    echo "== $face, $style: $verdict"
    # The report lines of both platforms when they differ (diff's), else Linux's; then the unexcused cells.
    grep -E '^(Face: |Table [0-9]|.* lacks |[<>] |build with )' "$log" | sed 's/^/   /' || true
    grep -E '^table [0-9]' "$log" | grep -v 'excused$' | sed 's/^/   /' || true
    [ -n "$cells" ] || grep -vE '^(Face: |Table [0-9]|.* lacks |build with )' "$log" | tail -5 | sed 's/^/   /'
  done
done

echo
echo "| face | regular | bold | italic |"
echo "|---|---|---|---|"
for face in "${faces[@]}"; do
  echo "| $face | ${outcome["$face|regular"]} | ${outcome["$face|bold"]} | ${outcome["$face|italic"]} |"
done
[ "$failed" = 0 ] || { echo "FAIL: see above"; exit 1; }
echo "every face: the same bytes and reports on both platforms"
