#!/usr/bin/env bash
# Times a whole velmora-fontbuild run against the floor program, on the same face, in one run,
# and prints the ratio and both peak memory figures.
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

best_tool=999999; best_floor=999999; tool_kb=0; floor_kb=0
for run in 1 2 3; do
  read -r t kb < <(measure "$build/src/velmora-fontbuild" --quiet --face "$face" --dir "$work/tool")
  if awk "BEGIN{exit !($t < $best_tool)}"; then best_tool=$t; fi
  tool_kb=$kb
  read -r f fkb < <(measure "$build/bench/fontbuild_floor" "$file" "$index" "$work/floor")
  if awk "BEGIN{exit !($f < $best_floor)}"; then best_floor=$f; fi
  floor_kb=$fkb
done
echo "face:  $face ($file, index $index)"
echo "tool:  ${best_tool} s, peak ${tool_kb} KB"
echo "floor: ${best_floor} s, peak ${floor_kb} KB"
awk "BEGIN{printf \"ratio: %.2f (target 1.30 or less); tool peak %.1f MB (target under 128 MB)\n\", $best_tool/$best_floor, $tool_kb/1024}"
