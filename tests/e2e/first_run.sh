#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A new player's first start: the engine is found on PATH, the games in a
# Steam library, the XDG data folder and the GOG folder, and Run (Enter)
# starts the found engine with Freedoom: Phase 2 at once, although another
# game was found first.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
mkdir -p "$work/bin"
log="$work/engine.log"
write_logging_engine "$work/bin/kb-test-engine" "$log"
export PATH="$work/bin:$PATH"
write_engine_file "$dir" test.cfg "Test Engine" kb-test-engine

steam="$HOME/.local/share/Steam/steamapps/common/Doom 2/base"
gog="$HOME/GOG Games/Freedoom"
mkdir -p "$XDG_DATA_HOME/doom" "$steam" "$gog"
write_wad "$XDG_DATA_HOME/doom/doom.wad" IWAD
write_wad "$steam/DOOM2.WAD" IWAD
write_wad "$gog/freedoom2.wad" IWAD

start_app "$dir"
id=$(wait_window)
press "$id" Return
ran=$(read_log "$log")
[[ $(grep -xF -A1 -- -iwad <<<"$ran" | tail -n 1) == "$gog/freedoom2.wad" ]] ||
    fail "Run did not start Freedoom: Phase 2: $ran"
press "$id" Escape
wait_exit 0
iwads=$(tr -d '\r' <"$dir/kestrelbay.cfg" | sed -n '/^iwads$/,/^}$/p')
expected=$(printf 'iwads\n{\n\t0 = "doom.wad|%s";\n\t1 = "DOOM2.WAD|%s";\n\t2 = "freedoom2.wad|%s";\n}' \
    "$XDG_DATA_HOME/doom/doom.wad" "$steam/DOOM2.WAD" "$gog/freedoom2.wad")
[[ "$iwads" == "$expected" ]] || fail "found games: $iwads"
echo "ok"
