#!/usr/bin/env bash
# Installs what building and running the tool need (not the test tools), builds, and starts the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
# The tests and benchmarks are built only where their libraries are installed (scripts/test.sh
# installs them), so that this build needs neither and a later test run finds its tests again.
with_tests=OFF
if dpkg-query -W -f='${Status}' libgtest-dev libbenchmark-dev 2>/dev/null | grep -c 'install ok installed' |
  grep -qx 2; then
  with_tests=ON
fi
cmake --preset default -DVELMORA_BUILD_TESTS=$with_tests -DVELMORA_BUILD_BENCHMARKS=$with_tests >/dev/null
cmake --build --preset default --target velmora-fonttool velmora-fontbuild
exec ./build/src/velmora-fonttool "$@"
