#!/usr/bin/env bash
# Installs what the project needs, builds the game and starts it. Until the
# windowed game exists this plays level 1 headless through the automation
# protocol: it picks the level, goes through the loading screen, drives for a
# few seconds and prints what the game answers; the debug log goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velmarsh

./build/velmarsh --headless --drive --scene Loading --prefs build/demo/prefs.sqlite3 "$@" <<'SCRIPT'
{"op":"prefs.set","key":"Mode","kind":"int","value":1}
{"op":"prefs.set","key":"SubMode","kind":"int","value":1}
{"op":"prefs.set","key":"Level","kind":"int","value":1}
{"op":"load","scene":"Loading"}
{"op":"wait","seconds":3.5}
{"op":"scenes"}
{"op":"input","throttle":1,"steer":0.1}
{"op":"wait","seconds":3}
{"op":"object","tag":"Player"}
{"op":"field","component":"PlayArea","field":"TimeText"}
{"op":"field","component":"PlayArea","field":"CurrentCheckPoint"}
{"op":"log"}
{"op":"quit"}
SCRIPT
