#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Records a demo with a real engine ($1: chocolate-doom or dsda-doom) on
# Freedoom, through the real program: Record starts the engine, which is
# ended as a player ends it (F10, then y); the "Save demo" dialog offers the
# recording and saves it under the name typed. The saved file must be a
# demo of the chosen map and skill. Then "Playback..." plays it back with
# the same engine, which must end by itself.
#
# The engine's folder already holds an older temp.lmp: chocolate-doom
# overwrites it, dsda-doom writes temp-NNNNN.lmp beside it; either way the
# new recording must be the one offered and saved.
source "$(dirname "$0")/lib.sh"

need_real_engine "${1:?engine name}"

# The engines keep their settings under the test's own HOME and XDG
# folders (lib.sh); audio goes nowhere.
export SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"

case "$engine" in
chocolate-doom)
    key=$'Chocolate\001Doom'
    # -nogui: no blocking message box when it ends with the recording.
    record_switches="-nogui -window -nosound"
    # With -playdemo also given it plays in real time, not at full speed,
    # and then quits as a player does: showing its text screen until a key
    # is pressed, unless that screen is switched off.
    play_switches="-timedemo @ -nogui -nodraw -nosound"
    mkdir -p "$XDG_DATA_HOME/chocolate-doom"
    echo "show_endoom 0" >"$XDG_DATA_HOME/chocolate-doom/chocolate-doom.cfg"
    ;;
dsda-doom)
    key="DSDA-Doom"
    # It records only with a compatibility level; 2 is Doom II 1.9.
    record_switches="-complevel 2 -no_message_box -window -nosound"
    play_switches="-fastdemo @ -nodraw -nosound -no_message_box"
    ;;
*) fail "unknown engine $engine" ;;
esac

# An engine left running by a failed check is ended with the test.
stop_engine() {
    if [[ -s "$work/engine.pid" ]]; then
        kill "$(cat "$work/engine.pid")" 2>/dev/null || true
    fi
}
trap 'stop_engine; cleanup' EXIT

dir=$(make_program_folder)
cp "$definition" "$dir/engines/"
engine_dir="$work/engine"
demos="$work/demos"
mkdir -p "$engine_dir" "$demos"
# A recording left from an earlier run.
printf 'stale recording' >"$engine_dir/temp.lmp"

# The engine as Kestrelbay starts it: notes its arguments, runs the real
# engine (whose process id tells its window) and notes how that ended.
cat >"$engine_dir/$engine" <<SCRIPT
#!/bin/sh
printf '%s\0' "\$@" >"$work/engine.args"
"$real" "\$@" >>"$work/engine.out" 2>&1 &
echo \$! >"$work/engine.pid"
wait \$!
echo \$? >"$work/engine.status"
SCRIPT
chmod +x "$engine_dir/$engine"

# Skill 4 (index 3) and the seventh map of the list, MAP07.
printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' \
    'skill = 3;' 'map = 6;' "parameters = \"$record_switches\";" "lastdir = \"$demos\";" '' \
    'iwads' '{' $'\t0 = "Freedoom: Phase 2|'"$game"'";' '}' '' \
    'engines' '{' $'\t'"$key" $'\t{' $'\t\tpath = "'"$engine_dir"'";' \
    $'\t\toptions = "0000000000000000";' $'\t}' '}' '' 'pwads' '{' '}' >"$dir/kestrelbay.cfg"

# Waits up to $2 tenths of a second for a visible window of process $1
# whose name matches $3 (any name when not given); prints its id.
window_of() {
    local pid=$1 tenths=$2 name=${3:-.} id=""
    for _ in $(seq "$tenths"); do
        id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$name" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    echo "$id"
}

# Waits for the engine script to note its engine's process id; prints it.
engine_pid() {
    for _ in $(seq 300); do
        [[ -s "$work/engine.pid" ]] && break
        sleep 0.1
    done
    [[ -s "$work/engine.pid" ]] || { cat "$work/app.log" >&2; fail "the engine was not started"; }
    cat "$work/engine.pid"
}

# Waits up to $1 tenths of a second for the engine script to end.
engine_ended() {
    for _ in $(seq "$1"); do
        [[ -s "$work/engine.status" ]] && return 0
        sleep 0.1
    done
    return 1
}

# Replaces the text of the line edit at that place with $6.
type_into() {
    local id=$1
    click_twips "$1" "$2" "$3" "$4" "$5"
    xdotool key --clearmodifiers ctrl+a BackSpace
    # From standard input: a text may begin with "-".
    printf '%s' "$6" | xdotool type --clearmodifiers --delay 5 --file -
}

start_app "$dir"
main=$(wait_window)

# Record: 240, 4860 in the Quick Start frame at 2340, 1020.
xdotool windowfocus --sync "$main"
click_twips "$main" $((2340 + 240)) $((1020 + 4860)) 1455 375
pid=$(engine_pid)
game_window=$(window_of "$pid" 300)
[[ -n "$game_window" ]] || fail "the engine showed no window"

# F10 asks whether to quit, y answers it: the engine writes the demo and
# ends (chocolate-doom first waits three seconds). Keys sent before the game
# reads its input are lost: then they are sent again, which does no harm
# while the engine is ending.
for attempt in $(seq 30); do
    xdotool windowfocus --sync "$game_window" 2>/dev/null || true
    xdotool key --clearmodifiers --delay 150 F10 y 2>/dev/null || true
    engine_ended 40 && break
done
engine_ended 1 || fail "the engine did not end after F10, y"
echo "recording engine ended with status $(cat "$work/engine.status") after $attempt F10, y"
args=$(tr '\0' ' ' <"$work/engine.args")
[[ "$args" == *"-record $engine_dir/temp "* ]] || fail "no record argument: $args"

# The recording is offered.
save=$(window_of "$app_pid" 300 '^Save demo$')
[[ -n "$save" ]] || { cat "$work/app.log" >&2; fail "the Save demo dialog did not appear"; }
xdotool windowfocus --sync "$save"
# The file box at 120, 420; Enter there presses Save. Given without its
# extension: the engine's is added.
type_into "$save" 120 420 5175 315 "$demos/map07 run"
xdotool key --clearmodifiers Return
saved="$demos/map07 run.lmp"
for _ in $(seq 100); do
    [[ -f "$saved" ]] && break
    sleep 0.1
done
[[ -f "$saved" ]] || fail "the demo was not saved as $saved"

# A Doom II 1.9 demo: version 109, skill index 3, episode 1, map 7.
header=$(od -A n -t u1 -N 4 "$saved" | tr -s ' ')
[[ "$header" == " 109 3 1 7" ]] || fail "saved demo header:$header"
# What was offered went once saved; the older recording is either
# overwritten by it (and gone with it) or still there, untouched.
left=$(cd "$engine_dir" && find . -name 'temp*.lmp' | sort | tr '\n' ' ')
echo "saved $(stat -c %s "$saved") bytes; demo files left in the engine folder: ${left:-none}"
case "$left" in
"") ;;
"./temp.lmp ") [[ $(cat "$engine_dir/temp.lmp") == "stale recording" ]] || fail "temp.lmp changed" ;;
*) fail "left in the engine folder: $left" ;;
esac

# Playback: the engine's own switches for playing at full speed without
# drawing, "@" standing for the demo, in the free parameters (240, 2820).
rm -f "$work/engine.pid" "$work/engine.status" "$work/engine.args"
xdotool windowfocus --sync "$main"
type_into "$main" $((2340 + 240)) $((1020 + 2820)) 4815 315 "${play_switches/@/\"$saved\"}"
# "Playback...": 1860, 4860.
click_twips "$main" $((2340 + 1860)) $((1020 + 4860)) 1515 375
chooser=$(window_of "$app_pid" 300 '^Select demo$')
[[ -n "$chooser" ]] || fail "the Select demo chooser did not appear"
xdotool windowfocus --sync "$chooser"
# The chooser starts in "lastdir", the demos' folder, with its name box
# focused.
xdotool type --clearmodifiers --delay 5 "map07 run.lmp"
xdotool key --clearmodifiers Return
pid=$(engine_pid)
engine_ended 300 || fail "the playback did not end by itself"
status=$(cat "$work/engine.status")
echo "playback engine ended with status $status"
args=$(tr '\0' '|' <"$work/engine.args")
[[ "$args" == *"|-playdemo|$saved|"* ]] || fail "no playdemo argument: $args"
[[ "$status" == 0 ]] || { cat "$work/engine.out" >&2; fail "the playback failed"; }

xdotool windowfocus --sync "$main"
press "$main" Escape
wait_exit 0
echo "ok"
