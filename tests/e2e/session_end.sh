#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's settings survive every end of the session: SIGTERM, SIGHUP
# and SIGINT end it the normal way (status 0, the change saved), a kill
# without warning keeps what the background save wrote a moment before, and
# an X server that goes away still leaves the change on disk. A start that
# ended on a damaged settings file writes nothing, whatever ends it.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
config="$dir/kestrelbay.cfg"
write_engine_file "$dir" test.cfg "Test Engine" engine
start_app "$dir"
press "$(wait_window)" Escape
wait_exit 0

# Types $1 into the parameters box, then opens the credits dialog with the
# mouse: once that shows, the program has taken every key typed before.
change_parameters() {
    local id
    id=$(wait_window)
    # The box: 2340 + 240, 1020 + 2820 twips, 4815 x 315; About: 360, 4680, 1575 x 675.
    click_twips "$id" 2580 3840 4815 315
    xdotool key --clearmodifiers ctrl+a BackSpace
    xdotool type --clearmodifiers -- "$1"
    click_twips "$id" 360 4680 1575 675
    wait_named 'Kestrelbay credits' >/dev/null
}
expect_saved() {
    grep -qF "parameters = \"$1\";" "$config" || { cat "$config" >&2; fail "$1 was not saved"; }
}

# The normal way: status 0 (the default action would give 128 + the number),
# and the window's change in the file. A modal dialog is open meanwhile.
for signal in TERM HUP INT; do
    start_app "$dir"
    change_parameters "-by-$signal"
    kill -s "$signal" "$app_pid"
    wait_exit 0
    expect_saved "-by-$signal"
done

# Killed without warning: what the background save wrote a moment after
# the last key stays.
start_app "$dir"
change_parameters "-before-kill"
for _ in $(seq 100); do
    grep -qF 'parameters = "-before-kill";' "$config" && break
    sleep 0.1
done
kill -s KILL "$app_pid"
wait_exit 137
expect_saved "-before-kill"

# An X server of its own, killed under the program: Qt ends the process
# with status 1, and the settings are saved on the way out.
own_display() {
    local display_file="$work/display"
    : >"$display_file"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" \
        >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [[ -s "$display_file" ]] && break; sleep 0.1; done
    [[ -s "$display_file" ]] || fail "Xvfb did not start"
    display=":$(head -n 1 "$display_file")"
}
own_display
DISPLAY=$display start_app "$dir"
DISPLAY=$display change_parameters "-until-x-went"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
wait_exit 1
grep -q "X11 connection broke" "$work/app.log" || { cat "$work/app.log" >&2; fail "no X11 message"; }
expect_saved "-until-x-went"

# A damaged settings file: the message is up, then the session ends.
printf 'type = "Something else";\r\nparameters = "-old";\r\n' >"$config"
cp "$config" "$work/before.cfg"
start_app "$dir"
wait_window >/dev/null
kill -s TERM "$app_pid"
wait_exit 143
cmp -s "$work/before.cfg" "$config" || fail "a signal after the corrupted-file message wrote"
own_display
DISPLAY=$display start_app "$dir"
DISPLAY=$display wait_window >/dev/null
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
wait_exit 1
cmp -s "$work/before.cfg" "$config" || fail "losing the X server after the corrupted-file message wrote"
echo "ok"
