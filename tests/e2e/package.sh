#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: cpack -G DEB makes it with dependencies from
# dpkg-shlibdeps; unpacked with dpkg -x into a root of its own, the program
# is started the way the desktop entry starts it, with a WAD file. Its
# settings land in ~/.config/kestrelbay (made private), nothing below the
# unpacked root changes, and the file reached the additional files.
source "$(dirname "$0")/lib.sh"
: "${KB_BUILD_DIR:?KB_BUILD_DIR must name the build folder}"
need_tools dpkg-deb dpkg-shlibdeps file
make_deb

depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libqt6widgets6' <<<"$depends" || fail "Depends lacks Qt: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ "$recommends" == "chocolate-doom | dsda-doom | crispy-doom | woof-doom, freedoom" ]] ||
    fail "Recommends: $recommends"

root="$work/root"
dpkg -x "$deb" "$root"
before=$(snapshot "$root")

# The desktop entry's command, with %F standing for the files opened.
mkdir -p "$work/wads"
wad="$work/wads/my level.wad"
write_wad "$wad" PWAD
exec_line=$(sed -n 's/^Exec=//p' "$root"/usr/share/applications/*.desktop)
read -r -a command <<<"$exec_line"
arguments=()
for word in "${command[@]}"; do
    if [[ "$word" == %F ]]; then arguments+=("$wad"); else arguments+=("$word"); fi
done
(PATH="$root/usr/games:$PATH" && exec "${arguments[@]}") >"$work/app.log" 2>&1 &
app_pid=$!
id=$(wait_window)
press "$id" Escape
wait_exit 0

config="$HOME/.config/kestrelbay"
[[ -f "$config/kestrelbay.cfg" ]] || fail "no settings in $config"
[[ $(stat -c %a "$config") == 700 && $(stat -c %a "$HOME/.config") == 700 ]] ||
    fail "the settings folders are not private"
grep -qF "0 = \"$wad\";" "$config/kestrelbay.cfg" || fail "the opened file is not in the list"
[[ "$(snapshot "$root")" == "$before" ]] || fail "something was written below the unpacked root"
echo "ok"
