#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ for a bounded time (seconds, default 30) on its seed corpus.
# New inputs go to build-fuzz/corpus/, never into the repository. Fails on a crash, a failed check
# or a sanitizer report; the offending input is kept in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"

for target in dict_text_load_fuzz dict_binary_load_fuzz dict_edit_translate_fuzz; do
  work="build-fuzz/corpus/$target"
  log="build-fuzz/$target.log"
  mkdir -p "$work"
  echo "== fuzz $target (${seconds}s)"
  if ! "./build-fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build-fuzz/$target-" "$work" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "fuzz target $target failed (full log: $log)" >&2
    exit 1
  fi
  grep -E '^(Done|stat::peak_rss_mb)' "$log" || true
done
