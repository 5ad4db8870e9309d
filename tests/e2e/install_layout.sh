#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install lays out the program, its data, a desktop entry that opens
# WAD files, the icon in the hicolor theme, AppStream metadata naming the
# licence, the manual page, the changelog and the copyright file, and the
# desktop entry, the metadata and the manual page pass their checkers.
set -euo pipefail
source "$(dirname "$0")/base.sh"
: "${KB_BUILD_DIR:?KB_BUILD_DIR must name the build folder}"
need_tools desktop-file-validate appstreamcli man
make_work install
prefix="$work/prefix"
"${KB_CMAKE:-cmake}" --install "$KB_BUILD_DIR" --prefix "$prefix" >/dev/null

id=org.kestrelbay.Kestrelbay
expected=(
    games/kestrelbay
    share/doc/kestrelbay/changelog.gz
    share/doc/kestrelbay/copyright
    share/man/man6/kestrelbay.6.gz
    share/applications/$id.desktop
    share/icons/hicolor/16x16/apps/$id.png
    share/icons/hicolor/32x32/apps/$id.png
    share/icons/hicolor/48x48/apps/$id.png
    share/icons/hicolor/scalable/apps/$id.svg
    share/kestrelbay/autodetect.cfg
    share/kestrelbay/credits.cfg
    share/kestrelbay/maptitles.cfg
    share/metainfo/$id.metainfo.xml
)
for file in "${expected[@]}"; do
    [[ -f "$prefix/$file" ]] || fail "not installed: $file"
done
[[ -x "$prefix/games/kestrelbay" ]] || fail "the program is not executable"
engines=("$prefix"/share/kestrelbay/engines/*.cfg)
[[ -f "${engines[0]}" ]] || fail "no engine files installed"
for size in 16 32 48; do
    file "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "$size x $size" ||
        fail "the ${size}x$size icon has another size"
done

desktop="$prefix/share/applications/$id.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
grep -qx 'Exec=kestrelbay %F' "$desktop" || fail "Exec does not take files"
grep -qx 'MimeType=application/x-doom-wad;' "$desktop" || fail "no WAD MIME type"
grep -qx "Icon=$id" "$desktop" || fail "another icon name"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
appstreamcli validate-tree --no-net "$prefix" || fail "appstreamcli validate-tree"
grep -qF '<project_license>GPL-3.0-or-later</project_license>' \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "the metadata names no licence"

# The manual page renders without a warning and covers what it must.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/kestrelbay.6.gz" 2>"$work/man.err")
[[ ! -s "$work/man.err" ]] || { cat "$work/man.err" >&2; fail "man warns"; }
for word in SYNOPSIS portable installed kestrelbay.cfg 'ENGINE DEFINITION FILES' DOOMWADDIR \
    DOOMWADPATH XDG_CONFIG_HOME XDG_DATA_HOME XDG_DATA_DIRS; do
    grep -qF -- "$word" <<<"$page" || fail "the manual page lacks $word"
done
zcat "$prefix/share/doc/kestrelbay/changelog.gz" | head -n 1 | grep -q '^kestrelbay (' ||
    fail "the changelog is not the repository's"
grep -qx 'License: GPL-3+' "$prefix/share/doc/kestrelbay/copyright" || fail "copyright names no licence"
echo "ok"
