#!/usr/bin/env bash
# Start-up of Kestrelbay against a bare Qt window with as many widgets, side
# by side in one run under an X server: time until the window is mapped, and
# peak memory once it has settled. Needs a build with -DKB_BUILD_BENCH=ON.
#   bench/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
: "${DISPLAY:?run under an X server, e.g. xvfb-run -a bench/startup.sh}"
export QT_QPA_PLATFORM=xcb

# A program folder as a user has it after the first start.
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"
cp "$build/kestrelbay" "$dir/"
cp -r "$build/engines" "$build/autodetect.cfg" "$build/credits.cfg" "$dir/"
"$build/bench/window_timer" 1 300 -- "$dir/kestrelbay" >/dev/null # writes kestrelbay.cfg

measure() { "$build/bench/window_timer" 1 300 -- "$@"; }
for ((i = 0; i < runs; ++i)); do
    measure "$build/bench/bare_window" | sed 's/^/bare /'
    measure "$dir/kestrelbay" | sed 's/^/kestrelbay /'
done | awk -v runs="$runs" '
    { t[$1] = t[$1] " " $2; m[$1] += $3 }
    function median(list,    a, n, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        b = median(t["bare"]); k = median(t["kestrelbay"])
        printf "window shown (median of %d): bare %.1f ms, kestrelbay %.1f ms, ratio %.2f (target 1.20)\n", runs, b, k, k / b
        printf "peak memory (mean): bare %.1f MB, kestrelbay %.1f MB, difference %.1f MB (target 4.0)\n", m["bare"] / runs / 1024, m["kestrelbay"] / runs / 1024, (m["kestrelbay"] - m["bare"]) / runs / 1024
    }'
