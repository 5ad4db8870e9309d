#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# README's "Run it" and "Install it" on a new Debian 12 machine: makes a
# minimal bookworm root (mmdebstrap, else debootstrap, --variant=minbase)
# from the Debian mirror this machine's apt uses, copies the tracked sources
# in, and there
#   1. installs what tools/install-deps.sh installs and nothing else, and
#      builds the program as tools/run.sh does;
#   2. installs what "Install it" needs (tools/install-deps.sh --package),
#      builds the Release and the Debian package with README's commands, and
#      checks that the package declares what it links (Depends) and that
#      the program has the hardening flags.
# Needs root; exit code 77 (skipped) without it or without the tools.
# tools/test.sh runs it beside the rest of the suite. The root lives in a
# temporary folder and is unmounted and removed at every exit.
#   KB_JOBS   how many compile jobs (default: every processor)
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

skip() {
    echo "skipped: $*"
    exit 77
}
[[ $(id -u) -eq 0 ]] || skip "needs root (chroot, mounts)"
if command -v mmdebstrap >/dev/null; then
    maker=mmdebstrap
elif command -v debootstrap >/dev/null; then
    maker=debootstrap
else
    skip "needs mmdebstrap or debootstrap (tools/install-deps.sh --test)"
fi
command -v git >/dev/null || skip "needs git (the tracked sources)"

# The first deb source of this machine's apt whose suites include bookworm,
# read from its one-line (.list) and deb822 (.sources) files.
mirror() {
    local files=()
    [[ -f /etc/apt/sources.list ]] && files+=(/etc/apt/sources.list)
    shopt -s nullglob
    files+=(/etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources)
    shopt -u nullglob
    [[ ${#files[@]} -gt 0 ]] || return 0
    awk '
        function flush() {
            if (types ~ /(^| )deb( |$)/ && suites ~ /(^| )bookworm( |$)/ && uris != "" && found == "")
                found = uris
            types = suites = uris = ""
        }
        FILENAME ~ /\.sources$/ {
            if (FNR == 1) flush()
            if ($0 ~ /^[ \t]*$/) { flush(); next }
            if ($1 == "Types:") { $1 = ""; types = $0 " " }
            if ($1 == "Suites:") { $1 = ""; suites = $0 " " }
            if ($1 == "URIs:") { uris = $2 }
            next
        }
        /^[ \t]*deb[ \t]/ {
            sub(/\[[^]]*\][ \t]*/, "")
            if ($3 == "bookworm" && found == "") found = $2
        }
        END { flush(); if (found != "") print found }
    ' "${files[@]}"
}
mirror=$(mirror)
[[ -n "$mirror" ]] || skip "no Debian bookworm source in /etc/apt"

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelbay-fresh-root-XXXXXX")
root=$work/root
child=

# Every mount below the root, deepest first.
mounts_below_root() {
    awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
cleanup() {
    local status=$? point
    trap - EXIT INT TERM HUP
    if [[ -n "$child" ]]; then
        kill -- "-$child" 2>/dev/null || kill "$child" 2>/dev/null || true
        wait "$child" 2>/dev/null || true
    fi
    while read -r point; do
        [[ -n "$point" ]] || continue
        umount "$point" 2>/dev/null || umount -l "$point" || true
    done < <(mounts_below_root)
    # Never remove a tree that still has the host's /dev or /proc in it.
    if [[ -n "$(mounts_below_root)" ]]; then
        echo "fresh root: still mounted below $root; left in place" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

step() { echo "== fresh root: $* ($(date +%T))"; }

# Runs a command in a process group of its own, in the background, so that
# a signal reaches the trap at once (and the trap ends the whole group).
run() {
    set -m
    "$@" </dev/null &
    child=$!
    set +m
    local status=0
    wait "$child" || status=$?
    child=
    return "$status"
}

# Runs a command line in the root, in a clean environment.
in_root() {
    run env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        CMAKE_BUILD_PARALLEL_LEVEL="${KB_JOBS:-$(nproc)}" \
        chroot "$root" /bin/bash -euo pipefail -c "cd /src && $1"
}

step "making a minbase bookworm root with $maker"
if [[ $maker == mmdebstrap ]]; then
    run mmdebstrap --mode=root --variant=minbase bookworm "$root" "deb $mirror bookworm main"
else
    run debootstrap --variant=minbase bookworm "$root" "$mirror"
fi

# What a new machine has and apt, cmake and the compiler need: the
# processes, the device nodes, a resolver.
mount -t proc proc "$root/proc"
[[ -c "$root/dev/null" ]] || mount --bind /dev "$root/dev"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

step "copying the tracked sources"
mkdir "$root/src"
git ls-files -z | tar --null -T - -cf - | tar -C "$root/src" -xf -

step "Run it: tools/install-deps.sh, then tools/run.sh's build"
in_root 'bash tools/install-deps.sh'
# tools/run.sh's two build lines (it then starts the program, which needs a
# display; the engine and the game it may add are not build dependencies).
in_root 'cmake -S . -B build -G Ninja && cmake --build build --target kestrelbay kestrelbay_data'
[[ -x "$root/src/build/kestrelbay" ]] || { echo "FAIL: no build/kestrelbay" >&2; exit 1; }

step "Install it: tools/install-deps.sh --package, the Release and cpack"
in_root 'bash tools/install-deps.sh --package'
in_root 'cmake -S . -B build -DCMAKE_BUILD_TYPE=Release && cmake --build build && (cd build && cpack -G DEB)'
mapfile -t debs < <(find "$root/src/build/packages" -maxdepth 1 -name 'kestrelbay_*.deb')
[[ ${#debs[@]} -eq 1 ]] || { echo "FAIL: no single build/packages/kestrelbay_*.deb" >&2; exit 1; }
depends=$(dpkg-deb -f "${debs[0]}" Depends)
echo "Depends: $depends"
for library in libc6 libqt6widgets6 libminizip1; do
    grep -q "\b$library\b" <<<"$depends" || { echo "FAIL: Depends does not name $library" >&2; exit 1; }
done
# dpkg-buildflags' hardening: linked with -z now.
readelf -d "$root/src/build/kestrelbay" | grep -q 'BIND_NOW' ||
    { echo "FAIL: the program was built without the hardening flags" >&2; exit 1; }
step "passed"
