#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of Kestrelbay against a bare Qt window with as many widgets, side
# by side in one run under an X server: time until the window is mapped, and
# peak memory once it has settled. Needs a build with -DKB_BUILD_BENCH=ON.
# Each GAME_WAD given is measured too, as the selected game of a program
# folder of its own (its maps fill the map box at start-up); make_big_wad
# writes a big one.
#   bench/startup.sh [BUILD_DIR] [RUNS] [GAME_WAD...]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-30}
shift $(($# < 2 ? $# : 2))
: "${DISPLAY:?run under an X server, e.g. xvfb-run -a bench/startup.sh}"
export QT_QPA_PLATFORM=xcb

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -m 700 "$dir/runtime"
export XDG_RUNTIME_DIR="$dir/runtime"

# A program folder as a user has it after the first start.
program_folder() {
    mkdir -p "$1"
    cp "$build/kestrelbay" "$1/"
    cp -r "$build/engines" "$build/autodetect.cfg" "$build/credits.cfg" "$1/"
}
program_folder "$dir/plain"
"$build/bench/window_timer" 1 300 -- "$dir/plain/kestrelbay" >/dev/null # writes kestrelbay.cfg
configs=(plain)
n=0
for game in "$@"; do
    game=$(realpath "$game")
    n=$((n + 1))
    program_folder "$dir/game$n"
    printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'iwad = 0;' 'skill = 2;' \
        'map = 0;' '' 'iwads' '{' $'\t0 = "Game|'"$game"'";' '}' >"$dir/game$n/kestrelbay.cfg"
    configs+=("game$n")
    echo "game$n: $game"
done

measure() { "$build/bench/window_timer" 1 300 -- "$@"; }
for ((i = 0; i < runs; ++i)); do
    measure "$build/bench/bare_window" | sed 's/^/bare /'
    for config in "${configs[@]}"; do
        measure "$dir/$config/kestrelbay" | sed "s/^/$config /"
    done
done | awk -v runs="$runs" '
    { if (!($1 in t)) order[++n] = $1; t[$1] = t[$1] " " $2; m[$1] += $3 }
    function median(list,    a, n, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        b = median(t["bare"]); k = median(t["plain"])
        printf "window shown (median of %d): bare %.1f ms, kestrelbay %.1f ms, ratio %.2f (target 1.20)\n", runs, b, k, k / b
        printf "peak memory (mean): bare %.1f MB, kestrelbay %.1f MB, difference %.1f MB (target 4.0)\n", m["bare"] / runs / 1024, m["plain"] / runs / 1024, (m["plain"] - m["bare"]) / runs / 1024
        for (i = 1; i <= n; ++i) {
            c = order[i]
            if (c == "bare" || c == "plain") continue
            g = median(t[c])
            printf "%s: window shown %.1f ms (%+.1f ms over kestrelbay without a game), peak memory %.1f MB\n", c, g, g - k, m[c] / runs / 1024
        }
    }'
