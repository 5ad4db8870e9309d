#!/usr/bin/env bash
# Sets up and runs the whole test suite, as CI does:
#   format check; build with warnings as errors; every test; the same again
#   with AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets for
#   a fixed time. Window tests run offscreen; end-to-end tests in Xvfb.
# KB_FUZZ_SECONDS (default 60) sets how long each fuzz target runs. No test
# may take longer than 300 s.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash tools/install-deps.sh --test

echo "== format"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find src tests bench fuzz -name '*.cpp' -o -name '*.h')
clang-format --dry-run -Werror "${sources[@]}"

# End-to-end tests need a real X server: always one of our own, on a display
# number it picks itself, so that they never type into a desktop session and
# meet no other program's windows.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
[[ -s "$display_file" ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$display_file")"

echo "== build"
cmake -S . -B build -G Ninja -DKB_BUILD_TESTS=ON -DKB_BUILD_BENCH=ON
cmake --build build -j "$jobs"
echo "== test"
ctest --test-dir build --output-on-failure --timeout 300 -j "$jobs"

echo "== build (ASan + UBSan)"
cmake -S . -B build-asan -G Ninja -DKB_BUILD_TESTS=ON -DKB_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j "$jobs"
echo "== test (ASan + UBSan)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure --timeout 300 -j "$jobs"

echo "== fuzz"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKB_CORE_ONLY=ON \
    -DKB_BUILD_TESTS=OFF -DKB_BUILD_FUZZ=ON
cmake --build build-fuzz -j "$jobs"
for target in build-fuzz/fuzz/fuzz_*; do
    [[ -x "$target" ]] || continue
    # Seeds, where a target has them, are written into its corpus by the build.
    corpus="build-fuzz/corpus/$(basename "$target")"
    mkdir -p "$corpus"
    echo "-- $(basename "$target") for ${KB_FUZZ_SECONDS:-60} s"
    # A finding fails the pipeline, and so the script.
    "$target" -max_total_time="${KB_FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" 2>&1 | tail -n 40
done
echo "== all tests passed"
