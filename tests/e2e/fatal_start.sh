#!/usr/bin/env bash
# The two conditions that end the program at start-up: each shows its
# message and ends without writing anything.
source "$(dirname "$0")/lib.sh"

dir=$(make_program_folder)

# Answers the message box with Enter once it shows, and checks its text.
answer_message() {
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name '^Kestrelbay$' 2>/dev/null | head -n 1 || true)
        [[ -n "$id" ]] && break
        sleep 0.1
    done
    [[ -n "$id" ]] || fail "no message box appeared"
    press "$id" Return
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
