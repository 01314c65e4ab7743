#!/usr/bin/env bash
# Prints the frame-time percentiles of the desktop game driving a level at
# 1280 x 720 under Xvfb with Mesa's software renderer, held to two cores.
# Usage: scripts/frame_report.sh [MODE LEVEL [FRAMES]]   (default: mode 3, level 9, 1500 frames)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-3}
level=${2:-9}
frames=${3:-1500}

cmake --build build -j "$(nproc)" --target velmarsh >/dev/null
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
taskset -c 0,1 xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" \
  ./build/velmarsh --drive --fps-report --scene Loading --prefs "$state/prefs.sqlite3" 2>&1 >/dev/null <<SCRIPT | grep '^\[fps\]'
{"op":"prefs.set","key":"Mode","kind":"int","value":$mode}
{"op":"prefs.set","key":"SubMode","kind":"int","value":1}
{"op":"prefs.set","key":"Level","kind":"int","value":$level}
{"op":"load","scene":"Loading"}
{"op":"wait","seconds":4}
{"op":"input","throttle":0.6,"steer":0.25}
{"op":"step","frames":$frames}
{"op":"quit"}
SCRIPT
