#!/usr/bin/env bash
# Takes the README's pictures of the game: the menu and a level being driven,
# in a 1280 x 720 window on a private X server, with saved state of their own.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --build build -j "$(nproc)" --target velmarsh >/dev/null
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export SDL_AUDIODRIVER=dummy
run() { xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" ./build/velmarsh --prefs "$state/prefs.sqlite3" "$@"; }

# Level 1 of the first mode, chosen as the menu would.
./build/velmarsh --headless --drive --prefs "$state/prefs.sqlite3" --scene Loading >/dev/null <<'SCRIPT'
{"op":"prefs.set","key":"Mode","kind":"int","value":1}
{"op":"prefs.set","key":"SubMode","kind":"int","value":1}
{"op":"prefs.set","key":"Level","kind":"int","value":1}
SCRIPT

run --scene ChooseMode --screenshot docs/screenshot-menu.png --after-frames 120

run --drive --scene Loading >/dev/null <<SCRIPT
{"op":"wait","seconds":4}
{"op":"input","throttle":1,"steer":0.05}
{"op":"wait","seconds":2.5}
{"op":"screenshot","path":"$PWD/docs/screenshot-level.png"}
SCRIPT
echo "screenshots: docs/screenshot-menu.png docs/screenshot-level.png"
