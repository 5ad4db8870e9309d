# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for every end-to-end test, also those that need no X server.
# Sourced by lib.sh and by the scripts that check the installed layout and
# the Debian package.

set -euo pipefail

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips the test (exit code 77) unless each tool named is on PATH.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: needs $tool (tools/install-deps.sh --test)"
            exit 77
        fi
    done
}

# Skips the test (exit code 77) unless each file named after $1 exists; $1
# says where they come from.
need_files() {
    local from=$1 file
    shift
    for file in "$@"; do
        if [[ ! -e "$file" ]]; then
            echo "skipped: needs $file ($from)"
            exit 77
        fi
    done
}

# A work folder of its own ($1 names it), removed at the end, and a home
# below it. Sets $work.
make_work() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelbay-$1-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    export HOME="$work/home"
}

# Makes the Debian package of $KB_BUILD_DIR with cpack -G DEB into
# $work/packages and sets $deb to it.
make_deb() {
    "${KB_CPACK:-cpack}" -G DEB --config "$KB_BUILD_DIR/CPackConfig.cmake" -B "$work/packages" \
        >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
    local packages=("$work"/packages/kestrelbay_*.deb)
    [[ ${#packages[@]} == 1 && -f "${packages[0]}" ]] || fail "no single kestrelbay_*.deb"
    deb=${packages[0]}
}
