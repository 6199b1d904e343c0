#!/usr/bin/env bash
# The whole build on three faces: against the floor (bench/fontbuild_floor), and drawn on two threads
# against one (bench/fontbuild_threads). Runs go in turn, A B A B ..., and each figure is the median of
# the pairs' ratios of wall time, so that a machine whose speed drifts still compares like with like.
# Say how busy the machine was (uptime is printed): other work on two cores leaves threads nothing to gain.
# usage: bench/fontbuild_threads.sh [BUILD_DIR] [PAIRS]
set -euo pipefail
build=${1:-build}
pairs=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

wall() {  # prints the wall seconds of one run
  /usr/bin/env time -f '%e' -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}

median_ratio() {  # median of a/b over the pairs "a b" on standard input
  awk '{ print $1 / $2 }' | sort -g | awk '{ v[NR] = $1 } END { printf "%.2f", v[int((NR + 1) / 2)] }'
}

uptime
for face in "WenQuanYi Micro Hei" "Noto Sans CJK SC" "AR PL UMing CN"; do
  file=$(fc-match -f '%{file}' "$face:lang=zh-cn")
  index=$(fc-match -f '%{index}' "$face:lang=zh-cn")
  mkdir -p "$work/tool" "$work/floor" "$work/one" "$work/two"
  : >"$work/vs-floor"
  : >"$work/vs-one"
  "$build/src/velmora-fontbuild" --quiet --face "$face" --dir "$work/tool"  # warm-up
  for _ in $(seq "$pairs"); do
    echo "$(wall "$build/src/velmora-fontbuild" --quiet --face "$face" --dir "$work/tool") \
$(wall "$build/bench/fontbuild_floor" "$file" "$index" "$work/floor")" >>"$work/vs-floor"
    echo "$(wall "$build/bench/fontbuild_threads" 2 "$face" "$work/two") \
$(wall "$build/bench/fontbuild_threads" 1 "$face" "$work/one")" >>"$work/vs-one"
  done
  cmp -s "$work/one/F_FONTJ.vlm" "$work/two/F_FONTJ.vlm" || echo "$face: two threads built other bytes than one!"
  echo "$face: build/floor $(median_ratio <"$work/vs-floor") (target 0.5 or less);" \
       "two threads/one $(median_ratio <"$work/vs-one") (target 0.625 or less: 1.6x as fast)"
done
uptime
