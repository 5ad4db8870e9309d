#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package from cpack -G DEB as Debian's own checker sees it, with
# its pedantic and informational tags: no error, no warning and no
# hardening tag. Every tag it reports is shown.
set -euo pipefail
: "${KB_BUILD_DIR:?KB_BUILD_DIR must name the build folder}"
for tool in lintian dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: needs $tool (tools/install-deps.sh --test)"
        exit 77
    fi
done
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrelbay-lintian-XXXXXX")
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"

"${KB_CPACK:-cpack}" -G DEB --config "$KB_BUILD_DIR/CPackConfig.cmake" -B "$work/packages" \
    >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
packages=("$work"/packages/kestrelbay_*.deb)
[[ ${#packages[@]} == 1 && -f "${packages[0]}" ]] || fail "no single kestrelbay_*.deb"

status=0
lintian -I --pedantic --no-tag-display-limit "${packages[0]}" >"$work/tags" 2>"$work/errors" ||
    status=$?
# As root lintian says that it would rather not run so; that is no finding.
grep -v 'running with root privileges is not recommended' "$work/errors" >&2 || true
cat "$work/tags"
[[ $status -eq 0 ]] || fail "lintian ended with status $status"
if grep -E '^[EW]: |hardening' "$work/tags" >/dev/null; then
    fail "lintian reports errors, warnings or hardening tags"
fi
echo "ok"
