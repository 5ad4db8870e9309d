#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program ("$@") as an ordinary user. Root may write everywhere,
# so tests of folders their user cannot write mean nothing as root: there
# the program runs as nobody, with a home and temporary folder of its own.
# A program nobody cannot reach where it was built (a clone in /root is
# private) is copied into that folder first. Exit code 77: skipped, with the
# reason on the first line.
set -eu
if [ "$(id -u)" != 0 ]; then
    exec "$@"
fi
user=nobody
group=$(id -g "$user" 2>/dev/null) || group=""
as_user() {
    setpriv --reuid="$user" --regid="$group" --clear-groups "$@"
}
if [ -z "$group" ] || ! command -v setpriv >/dev/null 2>&1; then
    echo "skipped: cannot run $1 as $user: no such user, or no setpriv"
    exit 77
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/kestrelbay-user-XXXXXX")
trap 'rm -rf "$home"' EXIT
chown "$user" "$home"
program=$1
shift
if ! as_user test -x "$program"; then
    mkdir "$home/bin"
    cp "$program" "$home/bin/"
    chmod 755 "$home/bin" "$home/bin/$(basename "$program")"
    program="$home/bin/$(basename "$program")"
fi
if ! as_user test -x "$program"; then
    echo "skipped: $user cannot run $program, not even as a copy in $home"
    exit 77
fi
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_RUNTIME_DIR=$home TMPDIR=$home as_user "$program" "$@"
