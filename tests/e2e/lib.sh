# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for the end-to-end tests: the real program in a program folder of
# its own, in a real X server, driven with real key presses (xdotool).
# Sourced by each test script. Exit code 77 means "skipped".

source "$(dirname "${BASH_SOURCE[0]}")/base.sh"

: "${KB_BINARY:?KB_BINARY must name the built program}"
if [[ -z "${DISPLAY:-}" ]] || ! command -v xdotool >/dev/null; then
    echo "skipped: needs an X server (DISPLAY) and xdotool"
    exit 77
fi
export QT_QPA_PLATFORM=xcb

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelbay-e2e-XXXXXX")
app_pid=""
cleanup() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A home of its own: Qt (the file dialog's history in ~/.config/QtProject.conf)
# and an installed program write there, never into the real user's.
# Games are found only where a test puts them.
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
export XDG_DATA_DIRS="$work/share" XDG_RUNTIME_DIR="$work/runtime"
unset DOOMWADDIR DOOMWADPATH
mkdir -p "$HOME" "$XDG_DATA_DIRS"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Sets $game to Debian's Freedoom: Phase 2, the game of the tests that run
# a real engine or show a real game WAD; skips the test without it.
need_freedoom() {
    game=/usr/share/games/doom/freedoom2.wad
    need_files "Debian's freedoom" "$game"
}

# A test with Debian's engine $1 on Freedoom: sets $engine, $real (its
# program file), $definition (the engine file shipped for it) and $game.
# Skips the test unless the engine and the game are there.
need_real_engine() {
    engine=$1
    real=/usr/games/$engine
    definition="$(dirname "${BASH_SOURCE[0]}")/../../data/engines/$engine.cfg"
    need_files "Debian's $engine" "$real"
    need_freedoom
}

# A program folder ($1, below $work, "program" unless given) holding a copy
# of the program (it finds its data beside its own executable) and an
# engines/ folder. Prints the folder.
make_program_folder() {
    local dir="$work/${1:-program}"
    mkdir -p "$dir/engines"
    cp "$KB_BINARY" "$dir/kestrelbay"
    echo "$dir"
}

# An engine definition file. $1 folder, $2 file name, $3 realname, $4 executable.
write_engine_file() {
    printf 'type = "Kestrelbay engine file";\r\nexecutable = "%s";\r\nrealname = "%s";\r\ndemoext = "lmp";\r\n\r\nfiletypes\r\n{\r\n\twad = "WAD files";\r\n}\r\n\r\n' \
        "$4" "$3" >"$1/engines/$2"
}

# A WAD file with no lumps: $1 the file, $2 its type tag (IWAD or PWAD).
write_wad() {
    printf '%s\x00\x00\x00\x00\x0c\x00\x00\x00' "$2" >"$1"
}

# A fake engine ($1) that logs its working folder and each argument to $2,
# NUL after each.
write_logging_engine() {
    cat >"$1" <<SCRIPT
#!/bin/sh
{ printf '%s\0' "\$(pwd)"; for a in "\$@"; do printf '%s\0' "\$a"; done; } >"$2.part"
mv "$2.part" "$2"
SCRIPT
    chmod +x "$1"
}

# Waits for the log of write_logging_engine ($1), then prints it, one line
# each: the engine's working folder, then its arguments. Removes the log.
read_log() {
    local log=$1
    for _ in $(seq 100); do
        [[ -f "$log" ]] && break
        sleep 0.1
    done
    [[ -f "$log" ]] || { cat "$work/app.log" >&2; fail "the engine was not started"; }
    tr '\0' '\n' <"$log"
    rm -f "$log"
}

# Every file below a folder with its size, time and mode: to show that a run
# changed nothing there.
snapshot() {
    find "$1" -printf '%p %s %T@ %m\n' | sort
}

# Starts the program; extra arguments are passed on. It starts in the folder
# $start_in when that is set.
start_app() {
    local dir=$1
    shift
    (cd "${start_in:-.}" && exec "$dir/kestrelbay" "$@") >"$work/app.log" 2>&1 &
    app_pid=$!
}

# Waits for the program's window (the main window, or a message box when
# there is none) and prints its id.
wait_window() {
    wait_named Kestrelbay
}

# Waits for a window of the program whose title matches the pattern $1
# (a regular expression, whole title) and prints its id.
wait_named() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && break
        kill -0 "$app_pid" 2>/dev/null || { cat "$work/app.log" >&2; fail "the program ended early"; }
        sleep 0.1
    done
    [[ -n "$id" ]] || fail "no window \"$1\" appeared"
    echo "$id"
}

# Waits until the program shows $2 windows whose title matches $1 (a
# message box has the main window's title): a key pressed before a window
# is there goes to the one below.
wait_count() {
    local count=""
    for _ in $(seq 100); do
        count=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" 2>/dev/null | wc -l)
        [[ "$count" -eq "$2" ]] && return 0
        sleep 0.1
    done
    fail "the program shows $count windows \"$1\", not $2"
}

# Waits until the program shows no window whose title matches $1.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --all --onlyvisible --pid "$app_pid" --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window \"$1\" did not go"
}

# A click (left, or the button $6) at the centre of a control of the
# program's window $1, from its place in twips ($2 left, $3 top, $4 width,
# $5 height). Every window is laid out at one factor, read here from the
# main window's width (8895 twips).
click_twips() {
    local id=$1 left=$2 top=$3 width=$4 height=$5 button=${6:-1} main_width
    main_width=$(xdotool getwindowgeometry --shell "$(wait_window)" | sed -n 's/^WIDTH=//p')
    xdotool mousemove --window "$id" $(((left + width / 2) * main_width / 8895)) \
        $(((top + height / 2) * main_width / 8895)) click "$button"
}

# Real key presses into the window ($1), e.g. press "$id" Escape.
press() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    xdotool key --clearmodifiers "$@"
}

# Waits for the program to end and checks its exit status ($1, default 0).
wait_exit() {
    local status=0
    for _ in $(seq 100); do
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end"
    wait "$app_pid" || status=$?
    app_pid=""
    # What the program printed tells why (a sanitizer's report among it).
    [[ "$status" == "${1:-0}" ]] || { cat "$work/app.log" >&2; fail "exit status $status, expected ${1:-0}"; }
}
