#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the kept save files of tests/saves/data by driving real engines under
# an X server with the keyboard: each engine starts on MAP07 of freedoom2.wad,
# saves into a slot through its menu (F2, the slot, a description, Enter),
# then starts again with only its load switch and saves once more into the
# next slot: that second save being on MAP07 shows the load switch loaded.
#   DISPLAY=:N tests/saves/make_fixtures.sh OUT-FOLDER
# Needs xdotool, freedoom2.wad and the engines (chocolate-doom crispy-doom
# dsda-doom woof); an engine that is missing is skipped.
set -euo pipefail
out=${1:?usage: make_fixtures.sh OUT-FOLDER}
iwad=/usr/share/games/doom/freedoom2.wad
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home SDL_AUDIODRIVER=dummy
mkdir -p "$HOME"

# drive NAME CLASS SLOT DESCRIPTION ENGINE-ARGS...
drive() {
    local class=$2 slot=$3 text=$4
    shift 4
    "$@" >>"$work/engine.log" 2>&1 &
    local pid=$! window=""
    for _ in $(seq 50); do
        window=$(xdotool search --pid "$pid" --class "$class" 2>/dev/null | tail -1) && [[ -n $window ]] && break
        sleep 0.2
    done
    [[ -n $window ]] || { kill "$pid"; echo "no window for $class" >&2; return 1; }
    sleep 2
    # No window manager: focus the window and click into it.
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool mousemove 640 500 click 1
    sleep 0.3
    xdotool key F2
    sleep 0.8
    for _ in $(seq "$slot"); do xdotool key Down; sleep 0.15; done
    xdotool key Return
    sleep 0.5
    xdotool type --delay 80 "$text"
    sleep 0.3
    xdotool key Return
    sleep 1.5
    # dsda-doom's crash handler can hang on SIGTERM.
    kill "$pid"
    sleep 1
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# engine PROGRAM CLASS FOLDER-SWITCH SAVE-NAME FIXTURE-PREFIX [ENGINE-ARGS...]
# With load=no the engine has no load switch and only the first save is made.
load=yes
engine() {
    local program=$1 class=$2 folder=$3 name=$4 prefix=$5
    shift 5
    command -v "$program" >/dev/null || [[ -x /usr/games/$program ]] || { echo "skip $program"; return 0; }
    local saves=$work/$program
    mkdir -p "$saves"
    local common=(-iwad "$iwad" "$folder" "$saves" -nosound -window -skill 4 "$@")
    drive "$program" "$class" 2 "BLUE KEY RUN" "/usr/games/$program" "${common[@]}" -warp 7
    cp "$saves/${name/N/2}" "$out/$prefix-slot2.${name##*.}"
    if [[ $load == yes ]]; then
        drive "$program" "$class" 3 "AFTER LOADING" "/usr/games/$program" "${common[@]}" -loadgame 2
        cp "$saves/${name/N/3}" "$out/$prefix-loaded-slot3.${name##*.}"
    fi
    ls -l "$saves"
}

engine chocolate-doom chocolate -savedir doomsavN.dsg chocolate
engine crispy-doom crispy -savedir doomsavN.dsg crispy
# dsda-doom honours -save only with "Organize My Save Files" off; by default
# it saves under its data folder, one folder per game WAD.
printf 'dsda_organized_saves 0\n' >"$work/dsda-doom.cfg"
# Its 0.25 release refuses -loadgame ("Unknown command line option").
load=no engine dsda-doom dsda -save dsda-doom-savegameN.dsg dsda -config "$work/dsda-doom.cfg"
engine woof woof -save woofsavN.dsg woof
