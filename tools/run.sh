#!/usr/bin/env bash
# Sets up, builds and starts Kestrelbay from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DKB_BUILD_TESTS=OFF
cmake --build build
exec build/kestrelbay "$@"
