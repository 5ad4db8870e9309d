#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One program per settings file: a second start on the same file hands its
# files (made absolute) to the running program, which comes to the front and
# adds them to its files list, and ends with status 0, writing nothing. A
# program on another settings file (a second portable copy) runs beside the
# first, and a program killed with SIGKILL never stops a later start.
source "$(dirname "$0")/lib.sh"

other_pid=""
trap '[[ -n "$other_pid" ]] && kill "$other_pid" 2>/dev/null; cleanup' EXIT

dir=$(make_program_folder)
write_engine_file "$dir" test.cfg "Test Engine" engine
mkdir -p "$work/wads"
write_wad "$work/wads/a.wad" PWAD
write_wad "$work/wads/b c.wad" PWAD

saved_list() {
    tr -d '\r' <"$1/kestrelbay.cfg" | sed -n '/^pwads$/,/^}$/p'
}

# Which of two windows is higher in the stacking order: prints the one on top.
upper() {
    local a b
    a=$(printf '0x%x' "$1") b=$(printf '0x%x' "$2")
    # Top to bottom.
    xwininfo -root -children | awk -v a="$a" -v b="$b" '$1 == a || $1 == b { print $1; exit }' |
        xargs printf '%d\n'
}

start_app "$dir" "$work/wads/a.wad"
first=$app_pid
id=$(wait_window)

# A second portable copy, on its own settings file, runs beside it and
# covers it.
other=$work/other
mkdir -p "$other/engines"
cp "$KB_BINARY" "$other/kestrelbay"
write_engine_file "$other" test.cfg "Test Engine" engine
start_app "$other"
other_pid=$app_pid
other_id=$(wait_window)
app_pid=$first
[[ "$(upper "$id" "$other_id")" == "$other_id" ]] || fail "the second copy's window is not on top"

# The second start on the first file, from another folder, with a relative name.
before=$(snapshot "$dir")
status=0
(cd "$work" && timeout 20 "$dir/kestrelbay" "wads/b c.wad") >"$work/second.log" 2>&1 || status=$?
[[ "$status" == 0 ]] || { cat "$work/second.log" >&2; fail "the second start ended with $status"; }
kill -0 "$first" || fail "the first program ended"
[[ "$(snapshot "$dir")" == "$before" ]] || fail "the second start changed the program folder"
for _ in $(seq 50); do
    [[ "$(upper "$id" "$other_id")" == "$id" ]] && break
    sleep 0.1
done
[[ "$(upper "$id" "$other_id")" == "$id" ]] || fail "the running window was not brought to the front"

# The first program took the file: Escape saves the list as it now stands.
press "$id" Escape
wait_exit 0
expected=$(printf 'pwads\n{\n\t0 = "%s";\n\t1 = "%s";\n}' "$work/wads/a.wad" "$work/wads/b c.wad")
[[ "$(saved_list "$dir")" == "$expected" ]] || fail "saved list: $(saved_list "$dir")"
kill -TERM "$other_pid"
wait "$other_pid" || fail "the second copy did not end cleanly"
other_pid=""

# A program killed in the middle leaves its lock file and its socket behind;
# the next start runs all the same.
start_app "$dir"
wait_window >/dev/null
[[ -e "$dir/kestrelbay.cfg.lock" ]] || fail "no lock file beside the settings"
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true
start_app "$dir"
id=$(wait_window)
press "$id" Escape
wait_exit 0

# The sockets stay in the user's private runtime folder.
[[ "$(stat -c %a "$XDG_RUNTIME_DIR/kestrelbay")" == 700 ]] || fail "the socket folder is not private"
echo "ok"
