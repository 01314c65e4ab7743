#!/usr/bin/env bash
# Prints the whole-frame times of the desktop game, presentation included, while it
# replays the built-in driver's run of a level: the driver plays the level headless
# with its inputs recorded, then the window replays those inputs frame by frame under
# Xvfb with Mesa's software renderer, held to two cores.
#
# Usage: scripts/frame_report.sh [MODE LEVEL [WIDTHxHEIGHT [QUALITY [CORES]]]]
#   defaults: mode 3, level 9, 1280x720, medium, cores 0,1 (a taskset list)
# Prints the driver's result, the replay's "[fps] frames N: median ..., p95 ..." line
# with the machine's load before and after it (other work on the machine moves the
# figures), and whether the replay ended on the win panel as the driver's run did.
# VELMARSH_BIN names another build of the game to measure (then nothing is built), so that
# two builds can be compared on the same conditions.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-3}
level=${2:-9}
size=${3:-1280x720}
quality=${4:-medium}
cores=${5:-0,1}
width=${size%x*}
height=${size#*x}

game=${VELMARSH_BIN:-./build/velmarsh}
[[ -n ${VELMARSH_BIN:-} ]] || cmake --build build -j 3 --target velmarsh >/dev/null
state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT

echo "driver: $("$game" --headless --autoplay --mode "$mode" --level "$level" \
  --record-drive "$state/drive.jsonl" 2>/dev/null || true)"
{
  cat "$state/drive.jsonl"
  echo '{"op":"field","component":"Panel","object":"GameWinAlert","field":"shown"}'
  echo '{"op":"quit"}'
} >"$state/replay.jsonl"

load() { cut -d' ' -f1-3 /proc/loadavg; }
loadBefore=$(load)
# Two rasterizer threads on two cores, as Mesa picks by itself when held to them.
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=2
status=0
taskset -c "$cores" xvfb-run -a -s "-screen 0 $((width + 64))x$((height + 64))x24 -nolisten tcp" \
  "$game" --drive --fps-report --scene Loading --prefs "$state/prefs.sqlite3" \
  --set render.window_width="$width" --set render.window_height="$height" --set render.quality="$quality" \
  <"$state/replay.jsonl" >"$state/replies.jsonl" 2>"$state/log.txt" || status=$?
if ! grep -q '^\[fps\]' "$state/log.txt"; then
  echo "replay: the game printed no frame report (exit status $status); the end of its log:"
  tail -n 20 "$state/log.txt"
  exit 1
fi
grep '^\[fps\]' "$state/log.txt" | sed "s/^\[fps\]/[fps] $mode-$level ${width}x$height $quality, cores $cores:/"
echo "load average (1, 5, 15 min): $loadBefore before, $(load) after"
if tail -n 2 "$state/replies.jsonl" | head -n 1 | grep -q '"value":true'; then
  echo "replay: ended on the win panel, as the driver's run did"
else
  echo "replay: did NOT end on the win panel (the replay left the driver's run)"
  exit 1
fi
