#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the artwork sources to the PNGs that the build packs into the program
# (as ready pixels: nothing is decoded at start-up). Needs rsvg-convert (Debian: librsvg2-bin).
# Run after editing an SVG here, and commit the PNGs.
set -euo pipefail
cd "$(dirname "$0")"
out=..

render() { # <source> <name> <size>...
    local source=$1 name=$2
    shift 2
    for size in "$@"; do
        rsvg-convert -w "$size" -h "$size" "$source.svg" -o "$out/$name-$size.png"
    done
}

# The logo at its own size and larger, for large layouts and high-dpi
# screens (one and a half times for the layouts a little above the unit,
# which need not read all of the twice as large one); the icons in every
# size a button may draw them at, so that none is ever blown up.
rsvg-convert -w 260 -h 97 logo.svg -o "$out/logo.png"
rsvg-convert -w 390 -h 146 logo.svg -o "$out/logo@1.5x.png"
rsvg-convert -w 520 -h 194 logo.svg -o "$out/logo@2x.png"
rsvg-convert -w 780 -h 291 logo.svg -o "$out/logo@3x.png"
render kestrelbay kestrelbay 16 32 48 64 128
render launch launch 16 24 32 48 64 96 128
render setup setup 16 24 32 48 64
render about about 16 24 32 48 64
render firstmap firstmap 16 24 32 48 64
render textfile textfile 16 24 32 48 64
