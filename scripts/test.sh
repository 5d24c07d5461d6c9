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
# A skipped test is listed with its reason after the tests of its stage. When CI is set (to
# anything but "", "0" or "false"), a skipped test fails: the test programs fail it
# themselves (tests/support/skip_policy.h), and a test that ctest still reports as not run
# fails the stage here.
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

ci_set() {
  local v=${CI:-}
  v=${v,,}
  [ -n "$v" ] && [ "$v" != 0 ] && [ "$v" != false ]
}

# report_skips DIR LOG: lists the tests that ctest's output LOG reports as not run, each
# with the reason its output in DIR/Testing/Temporary/LastTest.log gives (GoogleTest prints
# it on the line after "Skipped"). False when there were any and CI is set.
report_skips() {
  local dir=$1 log=$2 skipped
  skipped=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" |
    sed -nE 's/^[[:space:]]+[0-9]+ - (.*) \([^)]*\)$/\1/p')
  [ -n "$skipped" ] || return 0
  echo
  echo "Tests not run, with their reasons:"
  SKIPPED=$skipped awk '
    BEGIN { n = split(ENVIRON["SKIPPED"], list, "\n") }
    /^[0-9]+\/[0-9]+ Test: / { name = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", name); next }
    after_skip { reason[name] = $0; after_skip = 0; next }
    /: Skipped$/ { after_skip = 1 }
    END {
      for (i = 1; i <= n; ++i)
        printf "  %s: %s\n", list[i], (list[i] in reason) ? reason[list[i]] : "(no reason given)"
    }' "$dir/Testing/Temporary/LastTest.log"
  if ci_set; then
    echo "CI is set: a test that did not run fails the run." >&2
    return 1
  fi
}

run_tests() {
  local dir=$root/$1 status=0
  (cd "$dir" && ctest --output-on-failure --no-tests=error -j "$jobs" "${@:2}") 2>&1 |
    tee "$dir/ctest-output.log" || status=$?
  report_skips "$dir" "$dir/ctest-output.log" || status=1
  return "$status"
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
run_tsan_tests() { run_tests build-tsan -L batch-printing; }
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
