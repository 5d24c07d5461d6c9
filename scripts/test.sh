#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless, in four stages; the
# first stage that fails stops the run:
#   1. the normal build in build/ and all its tests;
#   2. the sanitizer build in build-asan/ (AddressSanitizer, LeakSanitizer and
#      UndefinedBehaviorSanitizer; any report fails the test) and all its tests;
#   3. the thread sanitizer build in build-tsan/ (ThreadSanitizer; any report fails the
#      test) of the batch printing tests only, the code that prints on worker threads;
#   4. the fuzz targets in build-fuzz/ (clang, libFuzzer), each fuzzing for a few seconds
#      on a copy of its seed corpus.
# OX_JOBS sets the build and test parallelism (default: the number of cores);
# OX_FUZZ_SECONDS how long each fuzz target runs (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${OX_JOBS:-$(nproc)}
fuzz_seconds=${OX_FUZZ_SECONDS:-5}

timings=()
run_start=$(date +%s)

summary() {
  local t
  for t in "${timings[@]}"; do echo "  $t"; done
  echo "  total: $(( $(date +%s) - run_start )) s"
}

# stage NAME COMMAND...: runs the command, records how long it took, stops on failure.
stage() {
  local name=$1; shift
  local start
  start=$(date +%s)
  echo "=== $name"
  if ! "$@"; then
    timings+=("$name: FAILED after $(( $(date +%s) - start )) s")
    echo
    echo "*** FAILED: $name" >&2
    summary >&2
    exit 1
  fi
  timings+=("$name: $(( $(date +%s) - start )) s")
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" &&
    cmake --build "$root/$dir" -j "$jobs"
}

run_tests() {
  (cd "$root/$1" && ctest --output-on-failure --no-tests=error -j "$jobs")
}

stage "install packages" "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

stage "normal build (build/)" configure_and_build build
stage "normal tests" run_tests build

# The sanitizer options apply to the build too: test discovery runs the test programs.
# gcc leaves float-cast-overflow out of "undefined" (clang has it in): named on its own.
# shellcheck source=scripts/sanitizer-env.sh
. "$root/scripts/sanitizer-env.sh"
stage "sanitizer build (build-asan/)" \
  configure_and_build build-asan -DOX_SANITIZE=address,undefined,float-cast-overflow -DOX_BUILD_BENCH=OFF
stage "sanitizer tests" run_tests build-asan

# Only the batch printing test programs are built and run (ctest label batch-printing):
# the rest of the program runs on one thread.
build_tsan() {
  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DOX_SANITIZE=thread -DOX_BUILD_BENCH=OFF &&
    cmake --build "$root/build-tsan" -j "$jobs" --target batch_print_test batch_real_dialogs_test
}
run_tsan_tests() {
  (cd "$root/build-tsan" && ctest --output-on-failure --no-tests=error -j "$jobs" -L batch-printing)
}
stage "thread sanitizer build (build-tsan/)" build_tsan
stage "thread sanitizer tests" run_tsan_tests

build_fuzz() {
  cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DOX_FUZZ=ON -DOX_SANITIZE=address,undefined -DOX_FUZZ_SECONDS="$fuzz_seconds" &&
    cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_targets
}
stage "fuzz build (build-fuzz/)" build_fuzz
stage "fuzz runs" run_tests build-fuzz

echo
echo "All stages passed."
summary
