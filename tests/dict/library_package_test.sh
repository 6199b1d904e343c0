#!/usr/bin/env bash
# The dictionary as other programs use it: installed, then examples/dict built against the install with
# CMake (find_package) and with pkg-config and run; or added to another project with add_subdirectory.
#   library_package_test.sh installed BUILD_DIRECTORY SOURCE_DIRECTORY   this build's `cmake --install`
#   library_package_test.sh dict-only SOURCE_DIRECTORY       configured alone (VELMORA_DICT_ONLY), built, installed
#   library_package_test.sh subdirectory SOURCE_DIRECTORY    a project that adds this repository
set -euo pipefail
mode=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# What the library keeps to itself: the file helpers and the stand-ins for the Windows operations.
internal='(^|[^[:alnum:]_])(CreateFileA|GetSystemTime|ReadFile|WriteFile|CloseHandle|SetFilePointer|ReadFileBytes|WriteFileBytes|CreateDirectoryChain|TrimSpaces|ShiftHours|dict_internal)([^[:alnum:]_]|$)'

# The example on a copy of its dictionary: the lookup, the added entry, the saved file (which loads again
# with the entry in its place) and its refusals.
run_example() {
  local label=$1
  shift
  local work="$scratch/run-$label"
  mkdir -p "$work"
  cp "$source/examples/dict/words.txt" "$work/"
  cd "$work"
  "$@" words.txt moon sun 太阳 out.txt >log 2>&1 || fail "$label: the example failed: $(cat log)"
  local expected
  expected=$(printf '%s\n' "words.txt: 3 entries" "moon = 月亮" "sun = 太阳 (4 entries)")
  [ "$(head -3 log)" = "$expected" ] || fail "$label: the example printed: $(cat log)"
  local bytes
  bytes=$(sed -n 's/^out.txt: \([0-9]*\) bytes$/\1/p' log)
  [ "${bytes:-none}" = "$(stat -c %s out.txt)" ] ||
    fail "$label: reported ${bytes:-no} bytes for a file of $(stat -c %s out.txt): $(cat log)"
  [ "$(grep -a -A1 '^tovik_res_ENG_Start' out.txt | grep -av -e '^tovik' -e '^--' | tr -d '\r' | tr '\n' ' ')" = \
    "apple moon sun tea " ] || fail "$label: the saved keys are not apple moon sun tea in order"

  "$@" out.txt sun tea 红茶 again.txt >log 2>&1 || fail "$label: the saved file did not load: $(cat log)"
  expected=$(printf '%s\n' "out.txt: 4 entries" "sun = 太阳" "tea = 茶 (4 entries)")
  [ "$(head -3 log)" = "$expected" ] || fail "$label: on the saved file the example printed: $(cat log)"

  cp out.txt before.txt
  if "$@" words.txt moon star 星 out.txt >log 2>&1; then fail "$label: an existing output file was written to"; fi
  grep -q "out.txt already exists" log || fail "$label: no reason given for refusing out.txt: $(cat log)"
  cmp -s out.txt before.txt || fail "$label: the existing output file changed"
  if "$@" missing.txt moon star 星 new.txt >log 2>&1; then fail "$label: a missing dictionary loaded"; fi
  grep -q "missing.txt: no entries loaded" log || fail "$label: no reason given for a missing file: $(cat log)"
  [ ! -e new.txt ] || fail "$label: a failed run wrote new.txt"
  cd - >/dev/null
}

# Nothing internal is exported by the library or reaches a program built against it.
check_symbols() {
  local library=$1
  shift
  local leaked
  leaked=$(nm -D -C --defined-only "$library" | grep -E "$internal" || true)
  [ -z "$leaked" ] || fail "$library exports internal symbols: $leaked"
  local member
  for member in FindA AddManyA; do
    nm -D -C --defined-only "$library" | grep "HMCStringDict::$member(" >/dev/null || fail "$library does not export HMCStringDict::$member"
  done
  local program
  for program in "$@"; do
    leaked=$(nm -C "$program" | grep -E "$internal" || true)
    [ -z "$leaked" ] || fail "$program links internal symbols: $leaked"
  done
}

# An installed prefix: its files, then the example built with CMake and with pkg-config.
check_prefix() {
  local prefix=$1
  [ "$(cd "$prefix" && find include -type f)" = include/velmora/HMCStringDict.h ] ||
    fail "the headers installed are not just velmora/HMCStringDict.h: $(cd "$prefix" && find include -type f)"
  local pc config library
  pc=$(find "$prefix" -name velmora-dict.pc)
  config=$(find "$prefix" -name VelmoraDictConfig.cmake)
  [ -n "$pc" ] || fail "no velmora-dict.pc under $prefix"
  [ -n "$config" ] || fail "no CMake package under $prefix"
  [ -f "$(dirname "$config")/VelmoraDictConfigVersion.cmake" ] || fail "the CMake package has no version file"
  library=$(find "$prefix" -name 'libvelmora-dict.so' -type l)
  [ -n "$library" ] || fail "no libvelmora-dict.so under $prefix"

  cmake -S "$source/examples/dict" -B "$scratch/example-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
    >"$scratch/example-cmake.log" 2>&1 || fail "the example does not configure: $(cat "$scratch/example-cmake.log")"
  cmake --build "$scratch/example-cmake" >>"$scratch/example-cmake.log" 2>&1 ||
    fail "the example does not build with CMake: $(cat "$scratch/example-cmake.log")"
  run_example cmake "$scratch/example-cmake/velmora-dict-example"

  local flags
  flags=$(PKG_CONFIG_PATH="$(dirname "$pc")" pkg-config --cflags --libs velmora-dict) || fail "pkg-config refuses velmora-dict"
  # shellcheck disable=SC2086  # the flags are words
  c++ -std=c++17 "$source/examples/dict/main.cpp" $flags -o "$scratch/example-pkgconfig" ||
    fail "the example does not build with: c++ main.cpp $flags"
  LD_LIBRARY_PATH="$(dirname "$library")" run_example pkgconfig "$scratch/example-pkgconfig"

  check_symbols "$library" "$scratch/example-cmake/velmora-dict-example" "$scratch/example-pkgconfig"
}

case $mode in
  installed)
    build=$2
    source=$3
    cmake --install "$build" --prefix "$scratch/prefix" --component dict >/dev/null
    check_prefix "$scratch/prefix"
    ;;
  dict-only)
    source=$2
    # The trace shows every command the configuration runs: no find_package or pkg-config search at all.
    cmake -S "$source" -B "$scratch/build" -G Ninja -DVELMORA_DICT_ONLY=ON -DCMAKE_BUILD_TYPE=Release \
      --trace-expand --trace-format=json-v1 --trace-redirect="$scratch/trace.json" >"$scratch/configure.log" 2>&1 ||
      fail "configuring with VELMORA_DICT_ONLY failed: $(cat "$scratch/configure.log")"
    searches=$(grep -E '"cmd" *: *"(find_package|pkg_check_modules|pkg_search_module)"' "$scratch/trace.json" || true)
    [ -z "$searches" ] || fail "VELMORA_DICT_ONLY still looks for packages: $searches"
    cmake --build "$scratch/build" -j2 >"$scratch/build.log" 2>&1 || fail "the build failed: $(cat "$scratch/build.log")"
    built=$(find "$scratch/build" -type f \( -perm -u+x -o -name '*.a' \) ! -name '*.so*' ! -path '*/CMakeFiles/*' || true)
    [ -z "$built" ] || fail "VELMORA_DICT_ONLY built more than the library: $built"
    cmake --install "$scratch/build" --prefix "$scratch/prefix" >/dev/null
    [ ! -e "$scratch/prefix/bin" ] || fail "VELMORA_DICT_ONLY installed programs: $(ls "$scratch/prefix/bin")"
    check_prefix "$scratch/prefix"
    ;;
  subdirectory)
    source=$2
    mkdir -p "$scratch/project"
    cat >"$scratch/project/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.25)
project(uses_velmora_dict LANGUAGES CXX)
set(VELMORA_DICT_ONLY ON)
add_subdirectory("$source" velmora)
add_subdirectory("$source/examples/dict" example)
EOF
    if ! { cmake -S "$scratch/project" -B "$scratch/build" -G Ninja && cmake --build "$scratch/build" -j2; } \
      >"$scratch/build.log" 2>&1; then
      fail "a project adding the repository does not build: $(cat "$scratch/build.log")"
    fi
    run_example subdirectory "$scratch/build/example/velmora-dict-example"
    check_symbols "$(find "$scratch/build/velmora" -name 'libvelmora-dict.so' -type l)" \
      "$scratch/build/example/velmora-dict-example"
    ;;
  *) fail "unknown mode $mode" ;;
esac
echo "ok: $mode"
