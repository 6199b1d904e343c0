#!/usr/bin/env bash
# Times a whole velmora-fontbuild run against the floor program, on the same face, in one run,
# and prints the ratio and both peak memory figures. A second line compares it with the floor of
# the file work the build does now (font kept in memory, written once and flushed); that figure
# is for information, the target is set against the first.
# usage: bench/fontbuild_vs_floor.sh [BUILD_DIR] [FACE]
set -euo pipefail
build=${1:-build}
face=${2:-WenQuanYi Micro Hei}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tool" "$work/floor"

file=$(fc-match -f '%{file}' "$face:lang=zh-cn")
index=$(fc-match -f '%{index}' "$face:lang=zh-cn")

measure() {  # prints "seconds peak_kb"
  /usr/bin/env time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}

best_tool=999999; best_floor=999999; best_once=999999; tool_kb=0; floor_kb=0
mkdir -p "$work/once"
for run in 1 2 3; do
  read -r t kb < <(measure "$build/src/velmora-fontbuild" --quiet --face "$face" --dir "$work/tool")
  if awk "BEGIN{exit !($t < $best_tool)}"; then best_tool=$t; fi
  tool_kb=$kb
  read -r f fkb < <(measure "$build/bench/fontbuild_floor" "$file" "$index" "$work/floor")
  if awk "BEGIN{exit !($f < $best_floor)}"; then best_floor=$f; fi
  floor_kb=$fkb
  read -r o _ < <(measure "$build/bench/fontbuild_floor" "$file" "$index" "$work/once" --once)
  if awk "BEGIN{exit !($o < $best_once)}"; then best_once=$o; fi
done
echo "face:  $face ($file, index $index)"
echo "tool:  ${best_tool} s, peak ${tool_kb} KB"
echo "floor: ${best_floor} s, peak ${floor_kb} KB"
awk "BEGIN{printf \"ratio: %.2f (target 1.30 or less); tool peak %.1f MB (target under 128 MB)\n\", $best_tool/$best_floor, $tool_kb/1024}"
awk "BEGIN{printf \"ratio to the one-write floor (%s s): %.2f (for information)\n\", $best_once, $best_tool/$best_once}"
