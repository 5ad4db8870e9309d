#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's arguments become the additional files, replacing the saved
# list; a relative name is made absolute against the folder the program was
# started from, without its "." and ".." parts. Escape saves the list as it
# then stands.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
write_engine_file "$dir" test.cfg "Test Engine" engine
mkdir -p "$work/wads"
printf '%s\r\n' 'type = "Kestrelbay Configuration file";' '' 'pwads' '{' \
    $'\t0 = "/saved/old.wad";' '}' >"$dir/kestrelbay.cfg"

start_in=$work start_app "$dir" "wads/my level.wad" "./wads/../mods/b.wad" "/abs/other.wad"
id=$(wait_window)
press "$id" Escape
wait_exit 0

saved=$(tr -d '\r' <"$dir/kestrelbay.cfg" | sed -n '/^pwads$/,/^}$/p')
expected=$(printf 'pwads\n{\n\t0 = "%s";\n\t1 = "%s";\n\t2 = "/abs/other.wad";\n}' \
    "$work/wads/my level.wad" "$work/mods/b.wad")
[[ "$saved" == "$expected" ]] || fail "saved list: $saved"
echo "ok"
