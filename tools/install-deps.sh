#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Kestrelbay needs to build, run and test.
# Does nothing (and asks no package server) when everything is already there.
#   tools/install-deps.sh             what building and running needs
#   tools/install-deps.sh --package   also what making the Debian package needs
#   tools/install-deps.sh --test      also what the test suite needs (both above)
# Further arguments name more packages to install (tools/run.sh adds an
# engine and a game).
set -euo pipefail

# zlib1g-dev: minizip's header includes zlib.h, and Debian 12's
# libminizip-dev does not depend on it.
packages=(cmake ninja-build g++ qt6-base-dev scdoc libxkbcommon-dev libminizip-dev zlib1g-dev
    nlohmann-json3-dev pkg-config)
# cpack -G DEB: file reads the programs' type, dpkg-dev's dpkg-shlibdeps
# writes Depends and dpkg-buildflags gives the hardening flags.
package=(file dpkg-dev)
case "${1:-}" in
--package)
    shift
    packages+=("${package[@]}")
    ;;
--test)
    shift
    packages+=(
        "${package[@]}"
        libgtest-dev libgmock-dev libbenchmark-dev  # unit tests, benchmarks
        libzip-dev                                  # the tests' zip writer, apart from the reader
        clang libclang-rt-dev clang-format          # fuzzing, format check
        desktop-file-utils appstream                # install layout
        libglib2.0-bin                              # gio: starting a desktop launcher as a desktop does
        lintian man-db                              # the package's checker, the manual page
        flatpak                                     # the folders shared with a Flatpak engine, as flatpak reads them
        xvfb xauth xdotool libxcb1-dev              # end-to-end tests and start-up timing in X
        freedoom freedm deutex                      # real game data, an independent WAD tool
        chocolate-doom dsda-doom                    # real engines: demo recording end to end
        crispy-doom woof-doom                       # real engines: their saves
        librsvg2-bin imagemagick                    # rendering the artwork, screenshots of the windows
        qt6-gtk-platformtheme                       # the windows under a dark desktop theme
        mmdebstrap debootstrap                      # a fresh Debian root: README's builds on a new machine
    )
    ;;
esac

packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
