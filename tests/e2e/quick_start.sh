#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Quick Start with the real program: the settings hold an engine (a script
# that logs what it receives), Freedoom as the game, two additional files
# (one with a space), the seventh map, two switches and free parameters.
# Enter runs the engine and Launch launches it; each time the engine must
# receive exactly the expected arguments, in its own folder.
source "$(dirname "$0")/lib.sh"

need_freedoom

dir=$(make_program_folder)
engine_dir="$work/my engine"
mods="$work/mods"
log="$work/engine.log"
mkdir -p "$engine_dir" "$mods"
touch "$mods/my maps.wad" "$mods/music.wad"

write_logging_engine "$engine_dir/engine" "$log"

printf '%s\r\n' 'type = "Kestrelbay engine file";' 'executable = "engine";' \
    'realname = "Test Engine";' 'demoext = "lmp";' '' 'parameters' '{' \
    $'\tnomusic = "No music";' $'\tnosfx = "No sound effects";' $'\tNoJoy = "No joystick";' \
    '}' '' 'filetypes' '{' $'\twad = "WAD files";' '}' >"$dir/engines/test.cfg"

printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' \
    'skill = 2;' 'map = 6;' 'fastmonsters = 0;' 'nomonsters = 1;' 'respawnmonsters = 1;' \
    'deathmatch = 0;' 'parameters = "-width 640";' "lastdir = \"$dir\";" '' \
    'iwads' '{' $'\t0 = "Freedoom: Phase 2|'"$game"'";' '}' '' \
    'engines' '{' $'\tTest\001Engine' $'\t{' $'\t\tpath = "'"$engine_dir"'";' \
    $'\t\toptions = "1010000000000000";' $'\t}' '}' '' \
    'pwads' '{' $'\t0 = "'"$mods/my maps.wad"'";' $'\t1 = "'"$mods/music.wad"'";' '}' \
    >"$dir/kestrelbay.cfg"

# Waits for the engine's log and compares it with the expected arguments.
expect_engine_saw() {
    for _ in $(seq 100); do
        [[ -f "$log" ]] && break
        sleep 0.1
    done
    [[ -f "$log" ]] || { cat "$work/app.log" >&2; fail "the engine was not started ($1)"; }
    shift
    if ! cmp -s <(printf '%s\0' "$engine_dir" "$@") "$log"; then
        echo "expected: $engine_dir $*" >&2
        echo "received: $(tr '\0' ' ' <"$log")" >&2
        fail "the engine received other arguments"
    fi
    rm -f "$log"
}

start_app "$dir"
id=$(wait_window)

# The engine box has the focus: Enter presses Run.
press "$id" Return
expect_engine_saw Run -nomusic -nojoy -file "$mods/my maps.wad" "$mods/music.wad" \
    -iwad "$game" -skill 3 -nomonsters -respawn -warp 7 -width 640

# Launch, clicked: 360, 3120 twips, 1575 x 675, at 15 twips a pixel.
click_twips "$id" 360 3120 1575 675
expect_engine_saw Launch -nomusic -nojoy -iwad "$game"

press "$id" Escape
wait_exit 0
echo "ok"
