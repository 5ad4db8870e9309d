#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and runs the whole test suite, as CI does:
#   format check; build with warnings as errors; every test (the installed
#   layout and the Debian package among them); the same again with
#   AddressSanitizer and UndefinedBehaviorSanitizer; the threaded parts with
#   ThreadSanitizer; a Release build with GCC
#   and a build with clang, each with its tests; the fuzz targets for a fixed
#   time. Window tests run offscreen; end-to-end tests in Xvfb. Beside all
#   of this, from the start, README's "Run it" and "Install it" builds in a
#   fresh Debian 12 root (tools/fresh-root.sh, as root; its output is shown
#   when it fails).
# Each build is a preset of CMakePresets.json (ci, asan, tsan, release, clang, fuzz),
# each test run the test preset of the same name.
#   --quick   only the format check, the dev build and its unit tests.
# KB_FUZZ_SECONDS (default 60) sets how long each fuzz target runs, KB_JOBS
# (default: every processor) how many jobs build and test. No test may take
# longer than 300 s. KB_FRESH_ROOT=0 leaves the fresh root out.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${KB_JOBS:-$(nproc)}
quick=false
case ${1:-} in
--quick) quick=true ;;
"") ;;
*)
    echo "usage: tools/test.sh [--quick]" >&2
    exit 2
    ;;
esac

$quick || bash tools/install-deps.sh --test

# What ends with the script: the fresh root (its own trap unmounts and
# removes it) and the X server.
fresh_pid=
fresh_log=
xvfb_pid=
display_file=
finish() {
    if [[ -n "$fresh_pid" ]]; then
        kill "$fresh_pid" 2>/dev/null || true
        wait "$fresh_pid" 2>/dev/null || true
    fi
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
    rm -f "$display_file" "$fresh_log"
    return 0
}
trap finish EXIT
if ! $quick && [[ ${KB_FRESH_ROOT:-1} != 0 ]]; then
    fresh_log=$(mktemp)
    KB_JOBS=$jobs nice -n 10 bash tools/fresh-root.sh >"$fresh_log" 2>&1 &
    fresh_pid=$!
fi

echo "== format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"
# A header is reached from an include root ("wad/clsWad.h"), never by a path
# that climbs out of a folder: that would step past the layers.
if grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\.\./' "${sources[@]}" >&2; then
    echo 'An include climbs out of its folder ("../"): include from the root instead.' >&2
    exit 1
fi
# Every source file names its licence in its first two lines.
unlicensed=()
while IFS= read -r f; do
    head -n 2 "$f" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlicensed+=("$f")
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*CMakeLists.txt' '*.in' .ci/run)
if [[ ${#unlicensed[@]} -gt 0 ]]; then
    echo "No SPDX line: ${unlicensed[*]}" >&2
    exit 1
fi

# Warnings are errors in every build here (they are not by default, so that
# a packager's newer compiler cannot break the build): every preset sets
# KB_WERROR, and a build whose cache says otherwise stops here.
build() { # <preset>
    local configured folder
    # Not "tee /dev/stderr": where the output goes to a file, that reopens the
    # file and truncates everything printed before.
    configured=$(cmake --preset "$1")
    printf '%s\n' "$configured"
    folder=$(sed -n 's/^-- Build files have been written to: //p' <<<"$configured")
    grep -qx 'KB_WERROR:BOOL=ON' "$folder/CMakeCache.txt" ||
        { echo "preset $1 builds without KB_WERROR" >&2; exit 1; }
    cmake --build --preset "$1" -j "$jobs"
}
# A test that skips itself (exit 77: a tool or a user it needs is missing)
# is named again at the very end, with its reason, so that a skip never
# hides in a pass.
skipped=()
run_tests() { # <test preset>
    local log folder name reason
    log=$(mktemp)
    ctest --preset "$1" -j "$jobs" | tee "$log"
    folder=$(sed -n '1,5s/^Test project //p' "$log")
    while read -r name; do
        # The "skipped: ..." line it printed: ctest keeps every test's output.
        reason=$(awk -v name="$name" '/^[0-9]+\/[0-9]+ Testing: / { current = $3 }
            current == name && /^skipped: / { print; exit }' \
            "$folder/Testing/Temporary/LastTest.log" 2>/dev/null || true)
        skipped+=("$1: $name${reason:+ ($reason)}")
    done < <(sed -n 's/^.*Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log")
    rm -f "$log"
}

if $quick; then
    echo "== build (dev)"
    build dev
    echo "== unit tests"
    run_tests unit
    echo "== quick tests passed"
    exit 0
fi

# End-to-end tests need a real X server: always one of our own, on a display
# number it picks itself, so that they never type into a desktop session and
# meet no other program's windows. -noreset: by default the server resets
# whenever its last client leaves, and a program starting during that reset
# cannot connect.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

echo "== build"
build ci
echo "== test"
run_tests ci

echo "== build (ASan + UBSan)"
build asan
echo "== test (ASan + UBSan)"
# The asan test preset sets these for its tests; the fuzz targets below need
# them too.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
run_tests asan

# The settings tree is shared with the background save's thread: the
# settings tests, the program's start and end and the session-end script
# under ThreadSanitizer (the preset builds only what they need).
echo "== build and test (ThreadSanitizer)"
build tsan
run_tests tsan

# What packagers and users build: a plain Release with GCC, and clang.
echo "== build and test (GCC, Release)"
build release
run_tests release
echo "== build and test (clang)"
build clang
run_tests clang

echo "== fuzz"
build fuzz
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

if [[ -n "$fresh_pid" ]]; then
    echo "== fresh root (README's builds on a new Debian 12)"
    status=0
    wait "$fresh_pid" || status=$?
    fresh_pid=
    case $status in
    0) grep '^== fresh root: \|^Depends: ' "$fresh_log" ;;
    77) skipped+=("fresh root ($(grep -m 1 '^skipped: ' "$fresh_log"))") ;;
    *)
        cat "$fresh_log" >&2
        echo "== the fresh root failed (exit $status)" >&2
        exit 1
        ;;
    esac
fi
[[ ${#failed[@]} -eq 0 ]] || { echo "== fuzzing failed: ${failed[*]}" >&2; exit 1; }
if [[ ${#skipped[@]} -gt 0 ]]; then
    echo "== all tests passed, but ${#skipped[@]} did not run:"
    printf '   %s\n' "${skipped[@]}"
else
    echo "== all tests passed"
fi
