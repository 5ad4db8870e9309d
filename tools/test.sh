#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and runs the whole test suite, as CI does:
#   format check; build with warnings as errors; every test (the installed
#   layout and the Debian package among them); the same again with
#   AddressSanitizer and UndefinedBehaviorSanitizer; a Release build with GCC
#   and a build with clang, each with its tests; the fuzz targets for a fixed
#   time. Window tests run offscreen; end-to-end tests in Xvfb.
# KB_FUZZ_SECONDS (default 60) sets how long each fuzz target runs, KB_JOBS
# (default: every processor) how many jobs build and test. No test may take
# longer than 300 s.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KB_JOBS:-$(nproc)}

bash tools/install-deps.sh --test

echo "== format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
# Every source file names its licence in its first two lines.
unlicensed=()
while IFS= read -r f; do
    head -n 2 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*CMakeLists.txt' '*.in' .ci/run)
if [[ ${#unlicensed[@]} -gt 0 ]]; then
    echo "No SPDX line: ${unlicensed[*]}" >&2
    exit 1
fi

# End-to-end tests need a real X server: always one of our own, on a display
# number it picks itself, so that they never type into a desktop session and
# meet no other program's windows. -noreset: by default the server resets
# whenever its last client leaves, and a program starting during that reset
# cannot connect.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

# Warnings are errors in every build here (they are not by default, so that
# a packager's newer compiler cannot break the build).
build() { # <folder> <cmake options>...
    local folder=$1
    shift
    cmake -S . -B "$folder" -G Ninja -DKB_WERROR=ON "$@"
    cmake --build "$folder" -j "$jobs"
}
# A test that skips itself (exit 77: a tool or a user it needs is missing)
# is named again at the very end, so that a skip never hides in a pass.
skipped=()
run_tests() { # <folder>
    ctest --test-dir "$1" --output-on-failure --timeout 300 -j "$jobs" | tee "$1/ctest.log"
    local name reason
    while read -r name; do
        # Its reason: the "skipped: ..." line it printed (ctest keeps all output).
        reason=$(awk -v name="$name" '/^[0-9]+\/[0-9]+ Testing: / { current = $3 }
            current == name && /^skipped: / { print; exit }' "$1/Testing/Temporary/LastTest.log")
        skipped+=("$1: $name${reason:+ ($reason)}")
    done < <(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$1/ctest.log")
}

echo "== build"
build build -DKB_BUILD_TESTS=ON -DKB_BUILD_BENCH=ON
echo "== test"
run_tests build

echo "== build (ASan + UBSan)"
build build-asan -DKB_BUILD_TESTS=ON -DKB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
echo "== test (ASan + UBSan)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
run_tests build-asan

# What packagers and users build: a plain Release with GCC, and clang.
echo "== build and test (GCC, Release)"
build build-release -DKB_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=Release
run_tests build-release
echo "== build and test (clang)"
build build-clang -DKB_BUILD_TESTS=ON -DCMAKE_CXX_COMPILER=clang++
run_tests build-clang

echo "== fuzz"
build build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKB_CORE_ONLY=ON -DKB_BUILD_TESTS=OFF \
    -DKB_BUILD_FUZZ=ON
# One line per target; the whole output stays in build-fuzz/logs, and what a
# finding leaves (the input that failed) in build-fuzz/findings.
mkdir -p build-fuzz/logs build-fuzz/findings
seconds=${KB_FUZZ_SECONDS:-60}
failed=()
for target in build-fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    name=$(basename "$target")
    # Seeds, where a target has them, are written into its corpus by the build.
    corpus="build-fuzz/corpus/$name"
    log="build-fuzz/logs/$name.log"
    mkdir -p "$corpus"
    status=0
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build-fuzz/findings/$name-" "$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    memory=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log")
    if [[ $status -eq 0 ]]; then
        echo "-- $name: ok, ${runs:-?} runs in $seconds s, coverage ${coverage:-?}, peak ${memory:-?} MB"
    else
        echo "-- $name: FAILED (exit $status) after ${runs:-?} runs; full output in $log"
        # The report of the finding, without the statistics after it.
        grep -m 1 -A 40 -E '^==[0-9]+==|ERROR: libFuzzer|runtime error' "$log" >&2 || tail -n 40 "$log" >&2
        failed+=("$name")
    fi
done
[[ ${#failed[@]} -eq 0 ]] || { echo "== fuzzing failed: ${failed[*]}" >&2; exit 1; }
if [[ ${#skipped[@]} -gt 0 ]]; then
    echo "== all tests passed, but ${#skipped[@]} did not run:"
    printf '   %s\n' "${skipped[@]}"
else
    echo "== all tests passed"
fi
