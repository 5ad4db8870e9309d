#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The engine's output is kept in engine.log beside the settings, its last
# 64 KiB only. An engine that fails as it starts is shown in a message box;
# one that prints megabytes and ends well, or runs on after Kestrelbay has
# ended, is not, and keeps running and printing as before. With Debian's
# chocolate-doom, a real engine that fails on a game it cannot use.
source "$(dirname "$0")/lib.sh"

need_freedoom

dir=$(make_program_folder)
engine_dir="$work/engine"
mkdir -p "$engine_dir"
log="$dir/engine.log"

# Settings with $1 as the engine's program file and $2 as the game.
settings() {
    printf '%s\r\n' 'type = "Kestrelbay engine file";' "executable = \"$1\";" \
        'realname = "Test Engine";' 'demoext = "lmp";' '' 'filetypes' '{' $'\twad = "WAD files";' \
        '}' >"$dir/engines/test.cfg"
    printf '%s\r\n' 'type = "Kestrelbay Configuration file";' 'engine = 0;' 'iwad = 0;' 'skill = 2;' \
        'iwads' '{' $'\t0 = "The Game|'"$2"'";' '}' '' \
        'engines' '{' $'\tTest\001Engine' $'\t{' $'\t\tpath = "'"$engine_dir"'";' $'\t}' '}' \
        >"$dir/kestrelbay.cfg"
}

# An engine script: $1 its name, the rest its body.
engine() {
    local name=$1
    shift
    printf '#!/bin/sh\n%s\n' "$@" >"$engine_dir/$name"
    chmod +x "$engine_dir/$name"
}

# The windows of the program named Kestrelbay other than its main window $1.
boxes() {
    xdotool search --all --onlyvisible --pid "$app_pid" --name '^Kestrelbay$' 2>/dev/null |
        grep -vx "$1" || true
}

# Starts the program, presses Run (Enter) and waits for the engine's marker $1.
run_engine() {
    rm -f "$work/$1"
    start_app "$dir"
    main=$(wait_window)
    press "$main" Return
    for _ in $(seq 100); do
        [[ -e "$work/$1" ]] && return 0
        sleep 0.1
    done
    cat "$work/app.log" >&2
    [[ -n "${KB_DEBUG:-}" ]] && import -window root "$KB_DEBUG"
    fail "the engine did not run ($1)"
}

# 1. It prints, then fails at once: a message box, and the log holds its words.
engine failing 'echo "Doing the first things"' 'echo "R_Init: Cannot open the file x.wad" >&2' \
    "touch '$work/failed'" 'exit 1'
settings failing "$game"
run_engine failed
for _ in $(seq 100); do
    [[ -n "$(boxes "$main")" ]] && break
    sleep 0.1
done
box=$(boxes "$main")
[[ -n "$box" ]] || fail "no message for an engine that failed at once"
grep -qx "R_Init: Cannot open the file x.wad" "$log" || fail "the log lacks the error: $(cat "$log")"
grep -qx "Doing the first things" "$log" || fail "the log lacks the output: $(cat "$log")"
press "$box" Return
wait_gone_box() {
    for _ in $(seq 50); do
        [[ -z "$(boxes "$main")" ]] && return 0
        sleep 0.1
    done
    fail "the message stayed"
}
wait_gone_box
press "$main" Escape
wait_exit 0

# 2. Megabytes of output, then a good end: no message, and the log is its
# last 64 KiB.
engine chatty 'i=0' 'while [ $i -lt 2000 ]; do head -c 4096 /dev/zero | tr "\0" "x"; echo; i=$((i+1)); done' \
    'echo "the last line"' "touch '$work/chatted'"
settings chatty "$game"
run_engine chatted
sleep 1.5
[[ -z "$(boxes "$main")" ]] || fail "a message for an engine that ended well"
[[ "$(stat -c %s "$log")" == 65536 ]] || fail "the log holds $(stat -c %s "$log") bytes"
[[ "$(tail -n 1 "$log")" == "the last line" ]] || fail "the log does not end with the last line"
rss=$(sed -n 's/^VmRSS: *\([0-9]*\) kB/\1/p' "/proc/$app_pid/status")
((rss < 200000)) || fail "the program holds $rss kB after 8 MB of output"
press "$main" Escape
wait_exit 0

# 3. A game that runs on after Kestrelbay has ended prints on, unharmed; it
# is not taken for a failure when it ends well later, and it holds no lock
# that would stop the next start.
engine lasting 'echo "Started."' "touch '$work/lasting'" \
    "n=0; while [ ! -e '$work/gate' ] && [ \$n -lt 600 ]; do sleep 0.05; n=\$((n+1)); done" \
    'i=0; while [ $i -lt 100 ]; do echo "still playing $i"; i=$((i+1)); done' \
    "touch '$work/played'"
settings lasting "$game"
run_engine lasting
press "$main" Escape
wait_exit 0
start_app "$dir"
main=$(wait_window)
press "$main" Escape
wait_exit 0
touch "$work/gate"
for _ in $(seq 60); do
    [[ -e "$work/played" ]] && break
    sleep 0.1
done
[[ -e "$work/played" ]] || fail "the game did not survive Kestrelbay's end"
grep -qx "Started." "$log" || fail "the log lacks what the game printed while Kestrelbay ran"

# 4. A real engine on a game WAD that holds nothing.
if [[ -x /usr/games/chocolate-doom ]]; then
    ln -sf /usr/games/chocolate-doom "$engine_dir/chocolate-doom"
    write_wad "$work/empty.wad" IWAD
    settings chocolate-doom "$work/empty.wad"
    start_app "$dir"
    main=$(wait_window)
    press "$main" Return
    for _ in $(seq 150); do
        [[ -n "$(boxes "$main")" ]] && break
        sleep 0.1
    done
    [[ -n "$(boxes "$main")" ]] || fail "no message for chocolate-doom failing"
    grep -q "empty.wad" "$log" || fail "chocolate-doom's words are not in the log: $(cat "$log")"
    press "$(boxes "$main")" Return
    wait_gone_box
    press "$main" Escape
    wait_exit 0
fi
echo "ok"
