#!/usr/bin/env bash
# Installs what the project needs, builds the game and starts it. Until the
# windowed game exists this runs it headless through the loading screen into
# the play scene, showing its debug log.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velmarsh
exec ./build/velmarsh --headless --scene Loading --seconds 5 "$@"
