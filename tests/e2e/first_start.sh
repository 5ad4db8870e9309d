#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# First start in an empty program folder: the defaults are written at once,
# byte for byte; Escape ends the program and saves the settings.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)
write_engine_file "$dir" test.cfg "Test Engine" engine

defaults() {
    printf 'type = "Kestrelbay Configuration file";\r\nengine = -1;\r\niwad = -1;\r\nskill = 2;\r\nmap = -1;\r\n'
    printf 'fastmonsters = 0;\r\nnomonsters = 0;\r\nrespawnmonsters = 0;\r\ndeathmatch = 0;\r\n'
    printf 'parameters = "";\r\nlastdir = "%s";\r\n' "$dir"
    printf '\r\niwads\r\n{\r\n}\r\n\r\n'
    printf '\r\nengines\r\n{\r\n%s}\r\n\r\n' "${1:-}"
    printf '\r\npwads\r\n{\r\n}\r\n\r\n'
}

start_app "$dir"
id=$(wait_window)
cmp <(defaults) "$dir/kestrelbay.cfg" || fail "first start did not write the defaults"
[[ -f "$dir/autodetect.cfg" && ! -s "$dir/autodetect.cfg" ]] || fail "no empty autodetect.cfg"

press "$id" Escape
wait_exit 0

# The engine's record (name with its space stored as code 1) joins the file at the end.
# A $'...' literal: $(...) would drop the block's final line end.
engine=$'\t\r\n\tTest\001Engine\r\n\t{\r\n\t\tpath = "";\r\n\t\toptions = "0000000000000000";\r\n\t}\r\n\t\r\n'
cmp <(defaults "$engine") "$dir/kestrelbay.cfg" || fail "Escape did not save the settings"
echo "ok"
