#!/usr/bin/env bash
# Installs what the project needs, builds the game and starts it in its window.
# On a machine with no display it says so and plays level 1 headless through
# the automation protocol instead: it picks the level, goes through the loading
# screen, drives for a few seconds and prints what the game answers; the debug
# log goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velmarsh

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  if ./build/velmarsh --headless --scene Startup --frames 0 2>/dev/null; then
    exec ./build/velmarsh "$@"
  fi
  # A build without the start-up scene starts at the loading screen of the chosen level (level 1 at first).
  if [ "$(echo '{"op":"prefs.get","key":"Mode","kind":"int"}' | ./build/velmarsh --headless --drive --scene Loading "$@")" = '{"ok":true,"value":0}' ]; then
    printf '%s\n' '{"op":"prefs.set","key":"Mode","kind":"int","value":1}' \
      '{"op":"prefs.set","key":"SubMode","kind":"int","value":1}' '{"op":"prefs.set","key":"Level","kind":"int","value":1}' |
      ./build/velmarsh --headless --drive --scene Loading "$@" >/dev/null
  fi
  exec ./build/velmarsh --scene Loading "$@"
fi
echo "play: no display to open the game's window on (neither \$DISPLAY nor \$WAYLAND_DISPLAY is set); playing level 1 headless" >&2

./build/velmarsh --headless --drive --scene Loading "$@" <<'SCRIPT'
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
