#!/usr/bin/env bash
# Runs the fuzz targets of build-fuzz/ for a bounded time (seconds, default 30) on their seed corpora:
#   scripts/fuzz.sh [SECONDS [TARGET...]]
# Without targets, every one fuzz/CMakeLists.txt lists (build-fuzz/fuzz/targets.txt). Seeds come from
# fuzz/corpus/TARGET and, for the font and face facts targets, from build-fuzz/fuzz/seeds/TARGET, which
# the build makes (from the test faces, in the machine's byte order). New inputs go to build-fuzz/corpus/, never into the repository. Fails on a crash,
# a failed check or a sanitizer report; the offending input is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets <build-fuzz/fuzz/targets.txt
fi

# fontconfig keeps its configuration until exit; the targets that draw labels load it.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for target in "${targets[@]}"; do
  work="build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  mkdir -p "$work"
  seeds=()
  for dir in "fuzz/corpus/$target" "build-fuzz/fuzz/seeds/$target"; do
    if [ -d "$dir" ]; then seeds+=("$dir"); fi
  done
  echo "== fuzz $target (${seconds}s)"
  if ! "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/$target-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz target $target failed (full log: $log)" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
done
