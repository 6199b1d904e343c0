#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the default build, then the sanitizer build,
# then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

for preset in default sanitize; do
  echo "== $preset build"
  # scripts/run.sh may have left the default build without its tests.
  options=()
  [ "$preset" = default ] && options=(-DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCHMARKS=ON)
  cmake --preset "$preset" "${options[@]}" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done

echo "== fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
bash scripts/fuzz.sh 30

# The Windows programs: cross-built with mingw-w64, their tests run under Wine. A stage that cannot run
# here says so, and why.
windows_skip=""
if [ "${VELMORA_SKIP_WINDOWS:-0}" = 1 ]; then
  windows_skip="VELMORA_SKIP_WINDOWS=1 is set"
elif ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  windows_skip="the mingw-w64 cross compiler (x86_64-w64-mingw32-g++-posix) is not installed"
elif ! command -v wine >/dev/null; then
  windows_skip="Wine is not installed"
fi
if [ -n "$windows_skip" ]; then
  echo "== windows build SKIPPED: $windows_skip; the Windows programs were neither built nor tested"
else
  echo "== windows build (tests under Wine)"
  cmake --preset windows >/dev/null
  cmake --build --preset windows -j2
  ctest --preset windows -j2
fi
