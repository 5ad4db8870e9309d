#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The load order changed with the mouse: the first of three additional files
# dragged below the last entry goes to the end, in the list and in the saved
# settings.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
mods="$work/mods"
mkdir -p "$mods"
touch "$mods/a.wad" "$mods/b.wad" "$mods/c.wad"
write_engine_file "$dir" test.cfg "Test Engine" engine
printf '%s\r\n' 'type = "Kestrelbay Configuration file";' '' \
    'pwads' '{' $'\t0 = "'"$mods/a.wad"'";' $'\t1 = "'"$mods/b.wad"'";' \
    $'\t2 = "'"$mods/c.wad"'";' '}' >"$dir/kestrelbay.cfg"

start_app "$dir"
id=$(wait_window)
width=$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')
px() { echo $(($1 * width / 8895)); }
# The list: 2580, 1620 twips (in the Quick Start frame), 4395 x 1425.
x=$(px $((2580 + 4395 / 2)))
top=$(px 1620)
bottom=$(px $((1620 + 1425)))

# Pressed on the first entry, moved in steps to the free space below the
# last one, let go there.
xdotool mousemove --window "$id" "$x" $((top + 6)) mousedown 1
for step in 4 8 16 24 32 40; do
    xdotool mousemove --window "$id" "$x" $((top + 6 + step))
    sleep 0.05
done
xdotool mousemove --window "$id" "$x" $((bottom - 8))
sleep 0.2
xdotool mousemove --window "$id" "$x" $((bottom - 6))
sleep 0.2
xdotool mouseup 1
sleep 0.3

press "$id" Escape
wait_exit 0
saved=$(sed -n '/^pwads\r$/,/^}\r$/p' "$dir/kestrelbay.cfg" | tr -d '\r')
expected=$(printf '%s\n' 'pwads' '{' $'\t0 = "'"$mods/b.wad"'";' \
    $'\t1 = "'"$mods/c.wad"'";' $'\t2 = "'"$mods/a.wad"'";' '}')
if [[ "$saved" != "$expected" ]]; then
    echo "saved: $saved" >&2
    fail "the saved load order is not b, c, a"
fi
echo "ok"
