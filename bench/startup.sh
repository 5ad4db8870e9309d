#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of Kestrelbay against a bare Qt window with as many widgets, at
# the same size (the layout factor Kestrelbay chose at this font), side by
# side in one run under an X server: time until the window is mapped, and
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
# Only the folders made here hold games.
unset XDG_DATA_HOME DOOMWADDIR DOOMWADPATH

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
# Every configuration starts in a home of its own: "plain" in an empty one,
# "stores" in one where every store folder the program looks in exists and
# holds, together, 50 game WADs.
mkdir -p "$dir/home-plain" "$dir/home-stores"
home_of() { [[ $1 == stores ]] && echo "$dir/home-stores" || echo "$dir/home-plain"; }
store_games() {
    local home=$1 steam=$1/.local/share/Steam library=$dir/SteamLibrary n=0 folder i
    local flatpak=$1/.var/app/com.valvesoftware.Steam/.local/share/Steam
    mkdir -p "$home/.steam" "$steam/steamapps"
    ln -s "$steam" "$home/.steam/steam"
    ln -s "$steam" "$home/.steam/root"
    printf '"libraryfolders"\n{\n\t"0"\n\t{\n\t\t"path"\t"%s"\n\t}\n\t"1"\n\t{\n\t\t"path"\t"%s"\n\t}\n}\n' \
        "$steam" "$library" >"$steam/steamapps/libraryfolders.vdf"
    for folder in "$steam/steamapps/common/Doom 2/base" "$steam/steamapps/common/Ultimate Doom/rerelease" \
        "$library/steamapps/common/Final Doom/base" "$flatpak/steamapps/common/Ultimate Doom/base" \
        "$home/GOG Games/DOOM II" "$home/Games/Heroic/DOOM" "$home/.local/share/games/doom" \
        "$home/.local/share/doom" "$home/.local/share/games/doom3bfg/base/wads" "$home/GOG Games/Final Doom"; do
        mkdir -p "$folder"
        for ((i = 0; i < 5; ++i)); do
            n=$((n + 1))
            printf 'IWAD\0\0\0\0\014\0\0\0' >"$folder/game$n.wad"
        done
        printf 'PWAD\0\0\0\0\014\0\0\0' >"$folder/patch.wad"
    done
}
store_games "$dir/home-stores"
configs=()
for config in plain stores; do
    program_folder "$dir/$config"
    # The first start writes kestrelbay.cfg (and takes in the stores' games).
    shown=$(HOME=$(home_of "$config") "$build/bench/window_timer" 1 300 -- "$dir/$config/kestrelbay")
    [[ $config == plain ]] && first=$shown
    configs+=("$config")
done
# The main window is 8895 twips wide: its layout factor, in steps of 5
# hundredths, from its width in pixels.
width=${first##* }
width=${width%x*}
factor=$(awk -v w="$width" 'BEGIN { printf "%d", int(w * 1500 / 8895 / 5 + 0.5) * 5 }')
echo "layout factor $factor (main window ${first##* })"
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
    measure "$build/bench/bare_window" "$factor" | sed 's/^/bare /'
    for config in "${configs[@]}"; do
        HOME=$(home_of "$config") measure "$dir/$config/kestrelbay" | sed "s/^/$config /"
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
        printf "window shown (median of %d): bare %.1f ms, kestrelbay %.1f ms, ratio %.2f (target 1.00)\n", runs, b, k, k / b
        printf "peak memory (mean): bare %.1f MB, kestrelbay %.1f MB, difference %.1f MB (target 1.5)\n", m["bare"] / runs / 1024, m["plain"] / runs / 1024, (m["plain"] - m["bare"]) / runs / 1024
        for (i = 1; i <= n; ++i) {
            c = order[i]
            if (c == "bare" || c == "plain") continue
            g = median(t[c])
            if (c == "stores") {
                printf "stores (50 game WADs in every store folder): window shown %.1f ms (%+.1f ms over kestrelbay without them, target 10), peak memory %.1f MB\n", g, g - k, m[c] / runs / 1024
                continue
            }
            printf "%s: window shown %.1f ms (%+.1f ms over kestrelbay without a game), peak memory %.1f MB\n", c, g, g - k, m[c] / runs / 1024
        }
    }'
