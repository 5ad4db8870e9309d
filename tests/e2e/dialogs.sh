#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Setting up from the windows alone, keyboard only, in the program's real
# dialogs and Qt's real choosers, from a first start: add Freedoom as a game
# WAD with the title the program suggests, give the engine its folder, tick
# one of its switches, Accept; Run must pass the switch to the engine; the
# credits open and close; after Exit the settings file holds all of it.
source "$(dirname "$0")/lib.sh"

need_freedoom
data="$(cd "$(dirname "$0")/../.." && pwd)/data"

dir=$(make_program_folder)
cp "$data/autodetect.cfg" "$data/credits.cfg" "$dir/"
engine_dir="$work/my engine"
log="$work/engine.log"
mkdir -p "$engine_dir"

# The engine: each argument, NUL after each.
cat >"$engine_dir/engine" <<SCRIPT
#!/bin/sh
{ for a in "\$@"; do printf '%s\0' "\$a"; done; } >"$log.part"
mv "$log.part" "$log"
SCRIPT
chmod +x "$engine_dir/engine"
printf '%s\r\n' 'type = "Kestrelbay engine file";' 'executable = "engine";' \
    'realname = "Test Engine";' 'demoext = "lmp";' '' 'parameters' '{' \
    $'\tnomusic = "No music";' $'\tnosfx = "No sound effects";' '}' '' \
    'filetypes' '{' $'\twad = "WAD files";' '}' >"$dir/engines/test.cfg"

# Types a path into a file chooser and confirms it. Enter may first only
# take the completion the chooser offers; then a second Enter confirms.
choose() {
    local title=$1 path=$2 id
    id=$(wait_named "$title")
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    xdotool type --delay 10 "$path"
    for _ in 1 2 3; do
        xdotool key --clearmodifiers Return
        sleep 0.5
        xdotool search --all --onlyvisible --pid "$app_pid" --name "^$title\$" >/dev/null 2>&1 || return 0
    done
    fail "the chooser \"$title\" took no answer"
}

start_app "$dir"
id=$(wait_window)

# The engine box has the focus: pick the engine, then Setup... (four Tabs on).
press "$id" Down Tab Tab Tab Tab Return
setup=$(wait_named 'Program setup')

# Add: the game list has the focus, Add is three Tabs on.
press "$setup" Tab Tab Tab Return
choose 'Please select a game WAD' "$game"
name=$(wait_named 'Enter a name')
press "$name" Return # the suggested title
wait_gone 'Enter a name'

# Path... of the selected (only) engine: the list, then the button.
press "$setup" Tab Tab Return
choose 'Please select the folder in which engine resides\.' "$engine_dir"

# Settings... of the engine: tick its first switch, Accept.
press "$setup" Tab Return
settings=$(wait_named 'Engine settings of Test Engine')
press "$settings" space Return
wait_gone 'Engine settings of Test Engine'

# Accept, two Tabs on from Settings... (past the dialog's own Accept).
press "$setup" Tab Return
wait_gone 'Program setup'

# Back on Setup...: the game box is two Tabs back; pick the game, Enter runs.
press "$id" shift+Tab shift+Tab Down Return
for _ in $(seq 100); do
    [[ -f "$log" ]] && break
    sleep 0.1
done
[[ -f "$log" ]] || { cat "$work/app.log" >&2; fail "the engine was not started"; }
expected=(-nomusic -iwad "$game" -skill 3 -warp 1)
if ! cmp -s <(printf '%s\0' "${expected[@]}") "$log"; then
    echo "expected: ${expected[*]}" >&2
    echo "received: $(tr '\0' ' ' <"$log")" >&2
    fail "the engine received other arguments"
fi

# About... is three Tabs on from the game box. Escape leaves the credits
# open (they have no cancel button); Enter closes them.
press "$id" Tab Tab Tab Return
credits=$(wait_named 'Kestrelbay credits')
press "$credits" Escape
sleep 0.5
wait_named 'Kestrelbay credits' >/dev/null
press "$credits" Return
wait_gone 'Kestrelbay credits'

press "$id" Escape
wait_exit 0

settings_file="$dir/kestrelbay.cfg"
for line in 'engine = 0;' 'iwad = 0;' $'\t0 = "Freedoom: Phase 2|'"$game"'";' \
    $'\tTest\001Engine' $'\t\tpath = "'"$engine_dir"'";' $'\t\toptions = "1000000000000000";'; do
    grep -qxF "$line"$'\r' "$settings_file" || { cat -A "$settings_file" >&2; fail "no line: $line"; }
done
echo "ok"
