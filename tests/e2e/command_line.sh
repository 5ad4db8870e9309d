#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command in the open, with the real program and real input: the right
# button on Run opens its menu, whose "Create desktop launcher..." writes an
# entry that desktop-file-validate passes and that GLib's own launcher starts
# with exactly Run's arguments in Run's folder; the Menu key on the focused
# button opens the same menu, and "Show command line..." its window.
source "$(dirname "$0")/lib.sh"
need_tools desktop-file-validate gio

dir=$(make_program_folder)
engine_dir="$work/my 'odd' \"engine\" \$x"
log="$work/engine.log"
mkdir -p "$engine_dir" "$work/games"
write_logging_engine "$engine_dir/engine" "$log"
write_engine_file "$dir" test.cfg "Test Engine" engine
game="$work/games/doom \"2\" it's.wad"
write_wad "$game" IWAD

printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' \
    'skill = 2;' 'parameters = "-width 640 \"a  b\"";' '' \
    'iwads' '{' $'\t0 = "Doom 2|'"${game//\"/\\\"}"'";' '}' '' \
    'engines' '{' $'\tTest\001Engine' $'\t{' $'\t\tpath = "'"${engine_dir//\"/\\\"}"'";' $'\t}' '}' \
    >"$dir/kestrelbay.cfg"

start_app "$dir"
id=$(wait_window)

# The right button on Run: 2340 + 3540, 1020 + 4860 twips, 1455 x 375.
click_twips "$id" $((2340 + 3540)) $((1020 + 4860)) 1455 375 3
sleep 0.5
# The menu: Show, Copy, Create desktop launcher, Save as script.
xdotool key --clearmodifiers Down Down Down Return
entry="$XDG_DATA_HOME/applications/kestrelbay-doom-2-map01-test-engine.desktop"
for _ in $(seq 50); do
    [[ -f "$entry" ]] && break
    sleep 0.1
done
[[ -f "$entry" ]] || { ls -R "$XDG_DATA_HOME" >&2 || true; fail "no desktop entry"; }
desktop-file-validate "$entry" || fail "the entry does not validate"
# The message that says where it is; then back to the main window.
wait_count Kestrelbay 2
xdotool key --clearmodifiers Return
wait_count Kestrelbay 1

# Run itself, for what it starts; then the launcher, started as a desktop would.
press "$id" Return
run=$(read_log "$log")
gio launch "$entry" >/dev/null 2>&1 || fail "gio could not start the entry"
launched=$(read_log "$log")
[[ "$launched" == "$run" ]] || fail "the launcher started: $launched; Run started: $run"
[[ "$run" == *"a  b"* ]] || fail "Run's arguments: $run"

# The Menu key on Run, which the right button gave the focus.
press "$id" Menu
sleep 0.5
xdotool key --clearmodifiers Down Return
command_window=$(wait_named "Command line")
press "$command_window" Escape
wait_gone "Command line"

press "$id" Escape
wait_exit 0
echo "ok"
