#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Kestrelbay from the build tree. When no engine
# that Kestrelbay knows and no game WAD is installed where it looks, Debian's
# Chocolate Doom and Freedoom are installed too, so that the first start has
# something to play.
set -euo pipefail
cd "$(dirname "$0")/.."

# An engine of data/engines/*.cfg on PATH, in /usr/local/games or /usr/games.
have_engine() {
    local file program
    for file in data/engines/*.cfg; do
        program=$(tr -d '\r' <"$file" | sed -n 's/^executable = "\(.*\)";$/\1/p')
        [[ -n "$program" ]] || continue
        PATH="${PATH:-}:/usr/local/games:/usr/games" command -v "$program" >/dev/null && return 0
    done
    return 1
}

# A game WAD (type tag "IWAD") where the program looks for them.
have_game() {
    local folders=() entries=() folder file
    [[ -n "${DOOMWADDIR:-}" ]] && folders+=("$DOOMWADDIR")
    IFS=: read -r -a entries <<<"${DOOMWADPATH:-}"
    folders+=("${entries[@]}" "${XDG_DATA_HOME:-$HOME/.local/share}/games/doom")
    IFS=: read -r -a entries <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    for folder in "${entries[@]}"; do folders+=("$folder/games/doom"); done
    for folder in "${folders[@]}"; do
        [[ -n "$folder" && -d "$folder" ]] || continue
        for file in "$folder"/*; do
            [[ -f "$file" && "${file,,}" == *.wad ]] || continue
            [[ $(head -c 4 "$file" 2>/dev/null | tr -d '\0') == IWAD ]] && return 0
        done
    done
    return 1
}

extra=()
have_engine || extra+=(chocolate-doom)
have_game || extra+=(freedoom)
bash tools/install-deps.sh "${extra[@]}"
cmake -S . -B build -G Ninja
cmake --build build --target kestrelbay kestrelbay_data
exec build/kestrelbay "$@"
