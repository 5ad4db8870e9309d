#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bytes that are no valid UTF-8 pass through the program unchanged: in the
# program's own folder (a Latin-1 name), in a settings text it did not
# touch, and in a file name given as an argument.
source "$(dirname "$0")/lib.sh"
export LC_ALL=C

dir="$work/caf"$'\xe9'
mkdir -p "$dir/engines"
cp "$KB_BINARY" "$dir/kestrelbay"
write_engine_file "$dir" test.cfg "Test Engine" engine
printf 'type = "Kestrelbay Configuration file";\r\nparameters = "-name Caf\xe9";\r\n' \
    >"$dir/kestrelbay.cfg"

start_app "$dir" "/wads/file"$'\xff'".wad"
id=$(wait_window)
press "$id" Escape
wait_exit 0

grep -q $'^parameters = "-name Caf\xe9";\r$' "$dir/kestrelbay.cfg" ||
    fail "the parameters changed: $(grep -a '^parameters' "$dir/kestrelbay.cfg" | od -c | head -3)"
grep -q $'^\t0 = "/wads/file\xff.wad";\r$' "$dir/kestrelbay.cfg" ||
    fail "the argument changed: $(grep -a -A3 '^pwads' "$dir/kestrelbay.cfg" | od -c | head -5)"
echo "ok"
