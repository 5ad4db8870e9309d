#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under a file size limit (ulimit -f) below the size of the settings file,
# the background save fails as on a full disk: the program goes on, says
# why, keeps the old file whole and leaves no temporary file; once the limit
# is lifted, the end saves the change.
source "$(dirname "$0")/lib.sh"
need_tools prlimit

dir=$(make_program_folder)
config="$dir/kestrelbay.cfg"
write_engine_file "$dir" test.cfg "Test Engine" engine
# About 600 KB of settings: games that need not exist.
{
    printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'iwads' '{'
    for i in $(seq 0 3999); do
        printf '\t%d = "Game %d|/games/%0128d.wad";\r\n' "$i" "$i" "$i"
    done
    printf '%s\r\n' '}'
} >"$config"
cp "$config" "$work/before.cfg"
(($(stat -c %s "$config") > 400 * 1024)) || fail "the settings file is too small"

# 256 KiB, for the program only (a soft limit, so that it can be lifted).
ulimit -S -f 256
start_app "$dir"
ulimit -S -f unlimited
id=$(wait_window)
# The parameters box: 2340 + 240, 1020 + 2820 twips, 4815 x 315.
click_twips "$id" 2580 3840 4815 315
xdotool type --clearmodifiers -- "-limited"
# The background save runs a second after the last key.
for _ in $(seq 50); do
    grep -q 'File too large' "$work/app.log" && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the program ended in the save"; }
grep -q 'File too large' "$work/app.log" || { cat "$work/app.log" >&2; fail "the failure was not said"; }
cmp -s "$config" "$work/before.cfg" || fail "the settings file changed"
leftovers=$(find "$dir" -name '*.tmp*')
[[ -z "$leftovers" ]] || fail "a temporary file was left: $leftovers"

prlimit --pid "$app_pid" --fsize=unlimited
press "$id" Escape
wait_exit 0
grep -qF 'parameters = "-limited";' "$config" || fail "the change was lost"
echo "ok"
