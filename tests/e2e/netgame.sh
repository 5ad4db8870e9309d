#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two players start one network game from Kestrelbay with a real engine ($1:
# chocolate-doom or crispy-doom) on Freedoom, on this machine's loopback:
# two programs, each with a settings file of its own, one hosting a
# deathmatch for two on a port of its choosing, the other joining
# 127.0.0.1 at that port. Each opens "Multiplayer" with Ctrl+M and presses
# Start (Enter). The engines must report one game of two players: the host
# player 1 of 2, the other player 2 of 2, both with the host's rules
# (deathmatch, the host's map), which the joining player's own Quick Start
# choices do not change.
source "$(dirname "$0")/lib.sh"

need_real_engine "${1:?engine name}"
need_tools stdbuf
case "$engine" in
chocolate-doom) key=$'Chocolate\001Doom' ;;
crispy-doom) key=$'Crispy\001Doom' ;;
*) fail "unknown engine $engine" ;;
esac

export SDL_AUDIODRIVER=dummy
# A port of this run's own: another game on this machine keeps its own.
port=$((20000 + RANDOM % 20000))
pids=()
# Everything ends before the folders go: a program saves its settings as it
# ends, and would write into a folder being removed.
stop_all() {
    local pid side engine
    for side in host guest; do
        if [[ -s "$work/$side.engine.pid" ]]; then
            engine=$(cat "$work/$side.engine.pid")
            kill "$engine" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$engine" 2>/dev/null || break; sleep 0.1; done
        fi
    done
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    app_pid=""
    cleanup
}
trap stop_all EXIT

# One player: a program folder, an engine folder whose engine notes its
# arguments and runs the real one with its output line by line into a file,
# and a settings file with the Quick Start choices ($2 skill, $3 map index)
# and the network game ($4, the multiplayer node's entries).
make_player() {
    local side=$1 skill=$2 map=$3 net=$4
    local dir engine_dir="$work/$side.engine"
    dir=$(make_program_folder "$side")
    mkdir -p "$engine_dir" "$work/$side.home/.local/share/$engine"
    cp "$definition" "$dir/engines/"
    echo "show_endoom 0" >"$work/$side.home/.local/share/$engine/$engine.cfg"
    cat >"$engine_dir/$engine" <<SCRIPT
#!/bin/sh
printf '%s\0' "\$@" >"$work/$side.args"
HOME="$work/$side.home" XDG_DATA_HOME="$work/$side.home/.local/share" \
    stdbuf -oL -eL "$real" "\$@" >"$work/$side.out" 2>&1 &
echo \$! >"$work/$side.engine.pid"
wait \$!
SCRIPT
    chmod +x "$engine_dir/$engine"
    printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' \
        "skill = $skill;" "map = $map;" 'parameters = "-nogui -window -nosound";' '' \
        'iwads' '{' $'\t0 = "Freedoom: Phase 2|'"$game"'";' '}' '' \
        'engines' '{' $'\t'"$key" $'\t{' $'\t\tpath = "'"$engine_dir"'";' \
        $'\t\toptions = "0000000000000000";' $'\t}' '}' '' 'pwads' '{' '}' '' \
        'multiplayer' '{' "$net" '}' >"$dir/kestrelbay.cfg"
}

# Starts a player's program, opens Multiplayer and presses Start.
start_player() {
    local side=$1 main window
    start_app "$work/$side"
    pids+=("$app_pid")
    main=$(wait_window)
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers ctrl+m
    window=$(wait_named Multiplayer)
    xdotool windowfocus --sync "$window"
    xdotool key --clearmodifiers Return
    for _ in $(seq 100); do
        [[ -s "$work/$side.args" ]] && return 0
        sleep 0.1
    done
    cat "$work/app.log" >&2
    fail "the $side's engine was not started"
}

# Waits up to 30 s for the line $2 in the engine output of $1.
wait_line() {
    for _ in $(seq 300); do
        grep -qF -- "$2" "$work/$1.out" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "--- $1's engine said:" >&2
    cat "$work/$1.out" >&2 || true
    fail "the $1's engine never said \"$2\""
}

# The host: skill 4 (index 3), MAP07 (index 6), deathmatch for two.
make_player host 3 6 $'\tjoin = 0;\r\n\tplayers = 2;\r\n\tgametype = 1;\r\n\tport = "'"$port"'";'
# The guest: skill 1, MAP01, joining the host at its port.
make_player guest 0 0 $'\tjoin = 1;\r\n\taddress = "127.0.0.1:'"$port"'";'

start_player host
args=$(tr '\0' '|' <"$work/host.args")
[[ "$args" == *"|-privateserver|-nodes|2|-port|$port|-deathmatch|"* ]] ||
    fail "the host's switches: $args"
start_player guest
args=$(tr '\0' '|' <"$work/guest.args")
[[ "$args" == *"|-connect|127.0.0.1:$port|"* ]] || fail "the guest's switches: $args"

wait_line host "player 1 of 2 (2 nodes)"
wait_line guest "player 2 of 2 (2 nodes)"
# One game: the guest plays by the host's rules.
for side in host guest; do
    wait_line "$side" "startskill 3  deathmatch: 1  startmap: 7"
done
echo "$engine: host and guest in one deathmatch of two players on port $port"
