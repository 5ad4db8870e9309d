#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program installed with cmake --install into a prefix of its own: at the
# first start it finds the game WADs of DOOMWADDIR (not the patch WAD there)
# and an engine on PATH whose definition is the user's own, in
# ~/.config/kestrelbay/engines, in place of a shipped one. Its settings go to
# ~/.config/kestrelbay; nothing is written below the prefix. The next start
# runs the found engine in its own folder with the found game, and a desktop
# launcher made from Run's menu names an icon the installed layout has.
source "$(dirname "$0")/lib.sh"
: "${KB_BUILD_DIR:?KB_BUILD_DIR must name the build folder}"

prefix="$work/prefix"
"${KB_CMAKE:-cmake}" --install "$KB_BUILD_DIR" --prefix "$prefix" >/dev/null

export DOOMWADDIR="$work/wads"
mkdir -p "$DOOMWADDIR" "$work/bin"
write_wad "$DOOMWADDIR/freedoom2.wad" IWAD
write_wad "$DOOMWADDIR/mod.wad" PWAD
log="$work/engine.log"
write_logging_engine "$work/bin/kb-test-engine" "$log"
export PATH="$work/bin:$PATH"

config="$XDG_CONFIG_HOME/kestrelbay"
mkdir -p "$config/engines"
# Replaces the shipped woof.cfg, the last of the shipped engine files.
write_engine_file "$config" woof.cfg "Test Engine" kb-test-engine
before=$(snapshot "$prefix")

start_app "$prefix/games"
id=$(wait_window)
[[ -f "$config/kestrelbay.cfg" ]] || fail "the defaults were not written to $config"
press "$id" Escape
wait_exit 0

settings=$(tr -d '\r' <"$config/kestrelbay.cfg")
grep -qxF "lastdir = \"$HOME\";" <<<"$settings" || fail "lastdir is not the home folder"
iwads=$(sed -n '/^iwads$/,/^}$/p' <<<"$settings")
expected=$(printf 'iwads\n{\n\t0 = "Freedoom: Phase 2|%s";\n}' "$DOOMWADDIR/freedoom2.wad")
[[ "$iwads" == "$expected" ]] || fail "found games: $iwads"
grep -qF $'\tTest\001Engine' <<<"$settings" || fail "the user's engine file was not loaded"
grep -qF 'Woof!' <<<"$settings" && fail "the shipped woof.cfg was loaded too"
engine=$(sed -n $'/^\tTest\001Engine$/,/^\t}$/p' <<<"$settings")
grep -qxF $'\t\tpath = "'"$work/bin"'";' <<<"$engine" || fail "engine folder: $engine"
[[ ! -e "$config/autodetect.cfg" ]] || fail "autodetect.cfg was written to $config"
[[ "$(snapshot "$prefix")" == "$before" ]] || fail "something was written below the prefix"

# The first start chose the found game, and the first engine found (which
# may be one installed on this machine).
grep -qxF 'iwad = 0;' <<<"$settings" || fail "the found game was not chosen"
grep -qx 'engine = [0-5];' <<<"$settings" || fail "no found engine was chosen"
# Choose the engine (the sixth file, woof.cfg); Enter runs it. The stored
# name of the engine chosen before goes too, or start-up would follow it.
sed -i -e 's/^engine = .*;/engine = 5;/' -e '/^enginename = /d' "$config/kestrelbay.cfg"
start_app "$prefix/games"
id=$(wait_window)
press "$id" Return
ran=$(read_log "$log")
[[ $(head -n 1 <<<"$ran") == "$work/bin" ]] || fail "the engine ran in another folder: $ran"
[[ $(grep -xF -A1 -- -iwad <<<"$ran" | tail -n 1) == "$DOOMWADDIR/freedoom2.wad" ]] ||
    fail "the engine was not given the found game: $ran"

# Run's menu (the right button on Run, as in command_line.sh): Show, Copy,
# Create desktop launcher.
click_twips "$id" $((2340 + 3540)) $((1020 + 4860)) 1455 375 3
sleep 0.5
xdotool key --clearmodifiers Down Down Down Return
launchers=()
for _ in $(seq 50); do
    launchers=("$XDG_DATA_HOME"/applications/kestrelbay-*.desktop)
    [[ -f "${launchers[0]}" ]] && break
    sleep 0.1
done
[[ -f "${launchers[0]}" ]] || fail "no desktop launcher written"
# The message that says where it is (a key pressed before it is there
# would go to the main window); then back to the main window.
wait_count Kestrelbay 2
xdotool key --clearmodifiers Return
wait_count Kestrelbay 1
icon=$(sed -n 's/^Icon=//p' "${launchers[0]}")
icons=("$prefix"/share/icons/hicolor/*/apps/"$icon".png "$prefix"/share/icons/hicolor/scalable/apps/"$icon".svg)
for file in "${icons[@]}"; do
    [[ -f "$file" ]] || fail "the launcher's icon \"$icon\" is not installed: $file"
done
press "$id" Escape
wait_exit 0
[[ "$(snapshot "$prefix")" == "$before" ]] || fail "something was written below the prefix"
echo "ok"
