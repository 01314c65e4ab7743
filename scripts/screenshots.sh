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

# Every level's start and its parking place, into docs/levels/ (960 x 540, to keep the files small).
mkdir -p docs/levels
for mode in 1 2 3; do
  for level in $(seq 1 10); do
    python3 scripts/level_pictures.py "$mode" "$level" docs/levels 2>/dev/null |
      xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" ./build/velmarsh --drive --scene Startup \
        --prefs "$state/level-$mode-$level.sqlite3" --set render.window_width=960 --set render.window_height=540 \
        >/dev/null 2>"$state/level.log" ||
      echo "level $mode-$level: no pictures ($(tail -n 1 "$state/level.log"))" >&2
  done
done
echo "level pictures: docs/levels/level-M-L-start.png and level-M-L-parking.png"
