#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# From the Run click to the engine's start: the whole program in an X
# server, clicked through the server's test extension, against a bare Qt
# button that starts the same engine with posix_spawn. The engine is a
# static program that reports the monotonic clock as soon as it runs; the
# click is timed when the button's release is sent to the server. Needs a
# build with -DKB_BUILD_BENCH=ON and xdotool (to find the windows).
#   bench/run_click.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-50}
: "${DISPLAY:?run under an X server, e.g. xvfb-run -a bench/run_click.sh}"
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# The engine in a folder of its own, reporting through a FIFO there.
engine="$work/engine"
mkdir -p "$engine"
cp "$build/bench/clock_engine" "$engine/"
mkfifo "$engine/clock.fifo"

# The program with the selection a user would have: options, two files, a
# game, a map, switches and parameters.
dir="$work/program"
mkdir -p "$dir/engines"
cp "$build/kestrelbay" "$dir/"
game=/usr/share/games/doom/freedoom2.wad
printf '%s\r\n' 'type = "Kestrelbay engine file";' 'executable = "clock_engine";' \
    'realname = "Clock";' 'demoext = "lmp";' '' 'parameters' '{' $'\tnomusic = "No music";' \
    $'\tnosfx = "No sound";' '}' '' 'filetypes' '{' $'\twad = "WAD files";' '}' \
    >"$dir/engines/clock.cfg"
printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' \
    'skill = 2;' 'map = 6;' 'fastmonsters = 0;' 'nomonsters = 1;' 'respawnmonsters = 1;' \
    'deathmatch = 0;' 'parameters = "-width 640";' "lastdir = \"$dir\";" '' \
    'iwads' '{' $'\t0 = "Game|'"$game"'";' '}' '' \
    'engines' '{' $'\tClock' $'\t{' $'\t\tpath = "'"$engine"'";' \
    $'\t\toptions = "1100000000000000";' $'\t}' '}' '' \
    'pwads' '{' $'\t0 = "/games/mods/my maps.wad";' $'\t1 = "/games/mods/music.wad";' '}' \
    >"$dir/kestrelbay.cfg"

# Waits for the window named $1 of process $2 and prints its id.
window_of() {
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$2" --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && { echo "$id"; return; }
        sleep 0.1
    done
    echo "no window $1:" >&2
    cat "$work/$1.log" >&2
    return 1
}

# Starts a program ($2...) whose window is named $1 and clicks it where
# Run sits: 5880, 5880 twips, 1455 x 375, at the program's layout factor
# (read from the window's width, 8895 twips), which is 440, 404 pixels at
# 15 twips a pixel. The bare button sits there in pixels. The timings go to
# $work/$1.times. Runs in this shell (not a pipeline's), so the exit trap
# knows the program.
measure() {
    local name=$1 id width x=440 y=404
    shift
    "$@" >"$work/$name.log" 2>&1 &
    pids+=($!)
    id=$(window_of "$name" "${pids[-1]}")
    sleep 0.5
    if [[ $name == Kestrelbay ]]; then
        width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
        x=$(((5880 + 1455 / 2) * width / 8895))
        y=$(((5880 + 375 / 2) * width / 8895))
    fi
    "$build/bench/click_timer" "$id" "$x" "$y" "$engine/clock.fifo" "$runs" 100 >"$work/$name.times"
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
}

measure Bare "$build/bench/bare_run" "$engine" "$engine/clock_engine"
measure Kestrelbay "$dir/kestrelbay"
{
    sed 's/^/bare /' "$work/Bare.times"
    sed 's/^/kestrelbay /' "$work/Kestrelbay.times"
} | awk -v runs="$runs" '
    { n[$1]++; if (n[$1] == 1) first[$1] = $2; else t[$1] = t[$1] " " $2 }
    function sorted(list, a,    n, i, j, x) {
        n = split(list, a, " ")
        for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; --j) a[j + 1] = a[j]; a[j + 1] = x }
        return n
    }
    function report(name,    a, k) {
        k = sorted(t[name], a)
        printf "%-10s first click %.2f ms; next %d: median %.2f ms, 90%% %.2f ms, min %.2f, max %.2f\n",
            name, first[name], k, (k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2),
            a[int(k * 0.9 + 0.5)], a[1], a[k]
    }
    END { report("bare"); report("kestrelbay"); print "target: kestrelbay within 5 ms" }'
