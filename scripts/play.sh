#!/usr/bin/env bash
# Installs what the project needs, builds the game and its content server, and
# plays. The online content comes from velmarsh-content-server on a free
# loopback port, stopped on exit. With a display the game opens its window and
# keeps its saved state in the normal data folder. Without one it says so and
# plays headless through the automation protocol, kept to the wall clock, with
# a saved state of its own under build/demo/: the start-up scene waits for the
# network and the analytics service, the menu opens with the cross-promotion
# games, level 1 is chosen and driven for a few seconds, and the game's answers
# are printed; the debug log goes to stderr.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velmarsh velmarsh-content-server

announce=$(mktemp)
./build/velmarsh-content-server --port 0 >"$announce" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$announce"' EXIT

base=""
for _ in $(seq 100); do
  base=$(sed -n 's/^listening on //p' "$announce")
  [ -n "$base" ] && break
  kill -0 "$server" 2>/dev/null || { echo "play.sh: the content server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -n "$base" ] || { echo "play.sh: the content server did not say where it listens" >&2; exit 1; }
online=(--set "online.feed_base_url=$base" --set "online.marketing_base_url=$base"
  --set "online.network_check_url=$base/generate_204")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  ./build/velmarsh "${online[@]}" "$@"
  exit
fi
echo "play: no display to open the game's window on (neither \$DISPLAY nor \$WAYLAND_DISPLAY is set); playing level 1 headless" >&2

./build/velmarsh --headless --drive --prefs build/demo/prefs.sqlite3 --set engine.pacing=real_time "${online[@]}" "$@" <<'SCRIPT'
{"op":"wait","seconds":4}
{"op":"scenes"}
{"op":"field","component":"ChooseMode","field":"moreGamesURL"}
{"op":"call","component":"ChooseMode","method":"ModeSelect","args":[1]}
{"op":"call","component":"ChooseMode","method":"SubModeClick","args":[1]}
{"op":"call","component":"ChooseMode","method":"SelectLevel","args":[1]}
{"op":"wait","seconds":3.5}
{"op":"scenes"}
{"op":"input","throttle":1,"steer":0.1}
{"op":"wait","seconds":3}
{"op":"object","tag":"Player"}
{"op":"field","component":"PlayArea","field":"TimeText"}
{"op":"field","component":"PlayArea","field":"CurrentCheckPoint"}
{"op":"quit"}
SCRIPT
