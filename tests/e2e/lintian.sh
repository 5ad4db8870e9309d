#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package from cpack -G DEB as Debian's own checker sees it, with
# its pedantic and informational tags: no error, no warning and no
# hardening tag. Every tag it reports is shown.
set -euo pipefail
source "$(dirname "$0")/base.sh"
: "${KB_BUILD_DIR:?KB_BUILD_DIR must name the build folder}"
need_tools lintian dpkg-shlibdeps
make_work lintian
make_deb

status=0
lintian -I --pedantic --no-tag-display-limit "$deb" >"$work/tags" 2>"$work/errors" ||
    status=$?
# As root lintian says that it would rather not run so; that is no finding.
grep -v 'running with root privileges is not recommended' "$work/errors" >&2 || true
cat "$work/tags"
[[ $status -eq 0 ]] || fail "lintian ended with status $status"
if grep -E '^[EW]: |hardening' "$work/tags" >/dev/null; then
    fail "lintian reports errors, warnings or hardening tags"
fi
echo "ok"
