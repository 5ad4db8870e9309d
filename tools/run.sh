#!/usr/bin/env bash
# Sets up, builds and starts Kestrelbay from the build tree.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target kestrelbay kestrelbay_data
exec build/kestrelbay "$@"
