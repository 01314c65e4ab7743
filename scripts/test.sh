#!/usr/bin/env bash
# Installs what the project needs, compiles it twice and runs every test in both
# builds: an optimised build (gcc), then a clang build under AddressSanitizer +
# UndefinedBehaviorSanitizer whose libraries also carry libFuzzer's instrumentation,
# so the same build runs the tests again and each fuzz target for a bounded number
# of inputs. Ends with the wall time of each stage, also when a stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

stage_names=()
stage_seconds=()
current_stage=""
stage_started=0

end_stage() {
  [ -n "$current_stage" ] || return 0
  stage_names+=("$current_stage${1:-}")
  stage_seconds+=($((SECONDS - stage_started)))
  current_stage=""
}

stage() {
  end_stage
  current_stage=$1
  stage_started=$SECONDS
  echo "== $1"
}

print_times() {
  local status=$? i total=0
  [ "$status" -eq 0 ] || end_stage " (FAILED)"
  echo
  printf '%-52s %8s\n' "stage" "time"
  for i in "${!stage_names[@]}"; do
    printf '%-52s %5d:%02d\n' "${stage_names[$i]}" $((stage_seconds[i] / 60)) $((stage_seconds[i] % 60))
    total=$((total + stage_seconds[i]))
  done
  printf '%-52s %5d:%02d\n' "total" $((total / 60)) $((total % 60))
  [ "$status" -eq 0 ] || echo "test.sh: failed (status $status)"
}
trap print_times EXIT

jobs=$(nproc)

stage "setup"
bash scripts/setup.sh

stage "format"
bash scripts/format.sh --check

stage "build, optimised (gcc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARSH_WERROR=ON \
  -DVELMARSH_DEBUG_INFO=lines >/dev/null
cmake --build build -j "$jobs"

stage "tests, optimised"
ctest --test-dir build --output-on-failure -j "$jobs"

# The browser build (its libraries come from a cache kept between runs) and its tests:
# the core's unit tests as wasm under node, the page in headless Chromium. At most 3 cores.
stage "build, browser (emscripten)"
EMCC_CORES=$((jobs < 3 ? jobs : 3)) bash scripts/build-web.sh

stage "tests, browser (node and Chromium)"
EMCC_CORES=$((jobs < 3 ? jobs : 3)) bash scripts/test-web.sh --no-build

# A sanitizer build folder left by an older gcc configuration cannot switch compilers.
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
stage "build, sanitizers + fuzz instrumentation (clang)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMARSH_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELMARSH_FUZZ=ON \
  -DVELMARSH_DEBUG_INFO=lines >/dev/null
cmake --build build-asan -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"

stage "tests under sanitizers"
# The end-to-end runs (label e2e) already ran once above; under the sanitizers they only take time.
ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE e2e

for target in build-asan/fuzz/*_fuzz; do
  name=$(basename "$target")
  stage "fuzz $name"
  corpus=$(mktemp -d)
  cp fuzz/corpus/"$name"/* "$corpus"/
  # Settings files are tried up to 100 KB, past the size they are refused at.
  max_len=(); [ "$name" = settings_file_fuzz ] && max_len=(-max_len=102400)
  "$target" -runs=20000 -max_total_time=60 -print_final_stats=0 "${max_len[@]}" "$corpus" 2>&1 | tail -n 1
  rm -rf "$corpus"
done
end_stage
echo "fuzz: every target ran its inputs without a crash"
