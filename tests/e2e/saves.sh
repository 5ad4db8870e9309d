#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A preset's own saves with a real engine ($1: chocolate-doom, crispy-doom,
# woof or dsda-doom) on Freedoom: the engine is started with the arguments
# Kestrelbay builds from the shipped engine file for a save folder of its
# own (save_tool), and makes a save there through its menu, driven by key
# presses (F2, a slot, a description, Enter). The save is listed with its
# description and map. Then the engine is started as Continue starts it,
# with the newest listed save to load and MAP01 as the chosen map, and
# saves again: a save on MAP07 shows the save was loaded. dsda-doom cannot
# load at start, so only its save is made, with a configuration file of
# the preset's own that keeps its saves in the folder it is given.
source "$(dirname "$0")/lib.sh"

need_real_engine "${1:?engine name}"
: "${KB_SAVE_TOOL:?KB_SAVE_TOOL must name the built save_tool}"
export SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

# The preset's folder, created before the engine starts; a space in its path
# must reach the engine as one argument.
saves="$work/presets/first preset"
mkdir -p "$saves"
config=()
case "$engine" in
chocolate-doom | crispy-doom) class=$engine ;;
woof) class=woof ;;
dsda-doom)
    class=dsda
    config=("$saves/dsda-doom.cfg")
    echo "dsda_organized_saves 0" >"${config[0]}"
    ;;
*) fail "unknown engine $engine" ;;
esac
read -r pattern loads < <("$KB_SAVE_TOOL" pattern "$definition" | tr '\t' ' ')

engine_pid=""
trap '[[ -n "$engine_pid" ]] && kill -9 "$engine_pid" 2>/dev/null; cleanup' EXIT

# play SLOT DESCRIPTION MAP [SAVE]: starts the engine on MAP with the save
# folder (and SAVE to load), saves into SLOT and waits for the file.
play() {
    local slot=$1 text=$2 map=$3 load=${4:-} before window=""
    mapfile -t line < <("$KB_SAVE_TOOL" arguments "$definition" "$game" "$map" "$saves" "$load" "${config[@]}")
    printf '%s\n' "${line[@]}" >"$work/line.txt"
    before=$(ls "$saves" | wc -l)
    [[ ${#line[@]} -gt 1 ]] || fail "no command line"
    "${line[@]}" -window -nosound >>"$work/engine.log" 2>&1 &
    engine_pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$engine_pid" --class "$class" 2>/dev/null | tail -1 || true)
        [[ -n "$window" ]] && break
        kill -0 "$engine_pid" 2>/dev/null || { cat "$work/engine.log" >&2; fail "$engine ended early"; }
        sleep 0.1
    done
    [[ -n "$window" ]] || fail "no window of $engine"
    sleep 2
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool mousemove 640 500 click 1
    sleep 0.3
    xdotool key F2
    sleep 0.8
    for _ in $(seq "$slot"); do
        xdotool key Down
        sleep 0.15
    done
    xdotool key Return
    sleep 0.5
    xdotool type --delay 80 "$text"
    xdotool key Return
    for _ in $(seq 50); do
        [[ $(ls "$saves" | wc -l) -gt $before ]] && break
        sleep 0.1
    done
    sleep 0.5
    kill -9 "$engine_pid"
    wait "$engine_pid" 2>/dev/null || true
    engine_pid=""
    [[ $(ls "$saves" | wc -l) -gt $before ]] || { cat "$work/engine.log" >&2; fail "$engine saved nothing into $saves"; }
}

# newest FILE DESCRIPTION MAP: the newest listed save.
newest() {
    local listed
    listed=$("$KB_SAVE_TOOL" list "$saves" "$pattern" | head -n 1)
    IFS=$'\t' read -r name description map <<<"$listed"
    [[ "$name" == "$1" ]] || fail "the newest save is \"$name\", not $1 ($listed)"
    [[ "$description" == *"$2"* ]] || fail "the save's description is \"$description\""
    [[ "$map" == "$3" ]] || fail "the save's map is \"$map\", not $3"
}

file_of() { echo "${pattern/\*/$1}"; }

play 2 "E2E SAVE" MAP07
newest "$(file_of 2)" "E2E" MAP07
grep -qx -- "$saves" "$work/line.txt" || fail "the save folder was not one argument"

if [[ "$loads" != loads ]]; then
    grep -q -- "-loadgame" "$work/line.txt" && fail "$engine was given a load switch"
    grep -qx -- "-config" "$work/line.txt" || fail "no configuration switch"
    echo "ok: $engine saves into the preset's folder; it cannot load at start"
    exit 0
fi
# Continue: the newest save, on another map than the save's.
play 3 "E2E LOADED" MAP01 "$saves/$(file_of 2)"
grep -qx -- "-loadgame" "$work/line.txt" || fail "no load switch"
grep -qx -- "2" "$work/line.txt" || fail "not slot 2"
newest "$(file_of 3)" "E2E" MAP07
echo "ok: $engine saves into the preset's folder and loads from it"
