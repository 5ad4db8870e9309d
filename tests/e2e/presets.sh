#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Presets from the command line: --help, an unknown name (a message on
# stderr, exit status 1, no window, nothing written), and --preset NAME
# --run, which starts the preset's game with its folder already made, also
# when a later start hands them to the running program.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
write_engine_file "$dir" tester.cfg "Tester" engine
mkdir -p "$dir/bin" "$work/games"
write_wad "$work/games/doom2.wad" IWAD
# The engine says whether the preset's folder, and any folder named after a
# save-folder switch, was there when it started.
cat >"$dir/bin/engine" <<SCRIPT
#!/bin/sh
{
    [ -d "$dir/presets/mine1" ] && echo "folder there" || echo "folder missing"
    while [ \$# -gt 0 ]; do
        case "\$1" in
        -savedir|-save) [ -d "\$2" ] && echo "save folder there" || echo "save folder missing" ;;
        esac
        echo "arg \$1"
        shift
    done
} >"$work/engine.part"
mv "$work/engine.part" "$work/engine.log"
SCRIPT
chmod +x "$dir/bin/engine"
printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'skill = 2;' \
    'iwads' '{' $'\t0 = "Doom II|'"$work"'/games/doom2.wad";' '}' \
    'engines' '{' $'\tTester' $'\t{' $'\t\tpath = "'"$dir"'/bin";' $'\t\toptions = "0000000000000000";' $'\t}' '}' \
    'pwads' '{' '}' \
    'presets' '{' $'\tchosen = "";' $'\tlist' $'\t{' $'\t\t0' $'\t\t{' \
    $'\t\t\tid = "mine1";' $'\t\t\tname = "My game";' $'\t\t\tengine = "Tester";' \
    $'\t\t\tiwad = "'"$work"'/games/doom2.wad";' $'\t\t\tmap = "MAP01";' $'\t\t\tskill = 3;' \
    $'\t\t\tparameters = "-mine";' $'\t\t}' $'\t}' '}' >"$dir/kestrelbay.cfg"
cp "$dir/kestrelbay.cfg" "$work/before.cfg"

"$dir/kestrelbay" --help >"$work/help.txt" || fail "--help failed"
for option in "--preset NAME" --run --continue --help; do
    grep -q -- "$option" "$work/help.txt" || fail "--help does not list $option"
done

# An unknown name: no window, the reason on stderr, status 1.
status=0
"$dir/kestrelbay" --preset "Nobody" --run >"$work/out.txt" 2>"$work/err.txt" || status=$?
[[ $status == 1 ]] || fail "exit status $status for an unknown preset"
grep -q 'no preset named "Nobody"' "$work/err.txt" || fail "stderr: $(cat "$work/err.txt")"
[[ ! -e "$work/engine.log" ]] || fail "an engine started for an unknown preset"
cmp "$work/before.cfg" "$dir/kestrelbay.cfg" || fail "the settings file was touched"

# The preset named, and Run: its game starts, its folder made first.
start_app "$dir" --preset "My game" --run
id=$(wait_window)
for _ in $(seq 100); do
    [[ -f "$work/engine.log" ]] && break
    sleep 0.1
done
[[ -f "$work/engine.log" ]] || fail "the engine was not started"
grep -qx "folder there" "$work/engine.log" || fail "engine: $(cat "$work/engine.log")"
grep -q "save folder missing" "$work/engine.log" && fail "the save folder was missing"
grep -qx "arg -mine" "$work/engine.log" || fail "engine: $(cat "$work/engine.log")"

# A desktop launcher of the preset, clicked while the program runs: the later
# start hands the preset and Run to the running program and ends.
rm -f "$work/engine.log"
status=0
timeout 20 "$dir/kestrelbay" --preset "My game" --run >"$work/second.log" 2>&1 || status=$?
[[ "$status" == 0 ]] || { cat "$work/second.log" >&2; fail "the later start ended with $status"; }
for _ in $(seq 100); do
    [[ -f "$work/engine.log" ]] && break
    sleep 0.1
done
[[ -f "$work/engine.log" ]] || fail "the running program did not run the preset handed to it"
grep -qx "arg -mine" "$work/engine.log" || fail "engine: $(cat "$work/engine.log")"
press "$id" Escape
wait_exit 0
tr -d '\r' <"$dir/kestrelbay.cfg" | grep -q $'^\tchosen = "mine1";$' ||
    fail "the chosen preset was not remembered"
echo "ok"
