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

rsvg-convert -w 260 -h 97 logo.svg -o "$out/logo.png"
render kestrelbay kestrelbay 16 32 48
render launch launch 16 24 32 48
render setup setup 16 32
render about about 16 32
render firstmap firstmap 16 24
render textfile textfile 16 24
