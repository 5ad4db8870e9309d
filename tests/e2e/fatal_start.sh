#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The two conditions that end the program at start-up: each shows its
# message and ends without writing anything.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)

# The message box is the program's only window: Enter answers it.
answer_message() {
    press "$(wait_window)" Return
}

# No engine definition file at all.
start_app "$dir"
answer_message
wait_exit 1
[[ ! -e "$dir/kestrelbay.cfg" && ! -e "$dir/autodetect.cfg" ]] || fail "files written after the engine error"

# A settings file of another type stays exactly as it was.
write_engine_file "$dir" test.cfg "Test Engine" engine
printf 'type = "Something else";\r\nengine = 5;\r\n' >"$dir/kestrelbay.cfg"
cp "$dir/kestrelbay.cfg" "$work/before.cfg"
start_app "$dir"
answer_message
wait_exit 1
cmp "$work/before.cfg" "$dir/kestrelbay.cfg" || fail "the settings file was touched"
[[ ! -e "$dir/autodetect.cfg" ]] || fail "autodetect.cfg written after the settings error"
echo "ok"
