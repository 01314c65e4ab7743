#!/usr/bin/env bash
# Pictures every screen of the game into docs/screens/<language>/ (English and
# German), in a 1280 x 720 window on a private X server, each run with saved
# state of its own and its online content on velmarsh-content-server on a free
# loopback port (a closed port for the no-internet screens). The README shows four.
# --portrait takes the same screens in a 720 x 1280 window into build/screens-portrait/<language>/
# instead, for looking over (they are not part of the docs), and leaves the level pictures out.
#   scripts/screenshots.sh [--portrait] [LANGUAGE...]    # default: en de
set -euo pipefail
cd "$(dirname "$0")/.."

portrait=false
if [ "${1:-}" = --portrait ]; then
  portrait=true
  shift
fi
cmake --build build -j 3 --target velmarsh velmarsh-content-server >/dev/null
languages=("$@")
[ ${#languages[@]} -gt 0 ] || languages=(en de)
if $portrait; then
  screen=1280x1280x24
  window=(--set render.window_width=720 --set render.window_height=1280)
else
  screen=1280x720x24
  window=()
fi
work=$(mktemp -d)
./build/velmarsh-content-server --port 0 >"$work/server" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q listening "$work/server" && break; sleep 0.1; done
content=$(grep -o 'http://127.0.0.1:[0-9]*' "$work/server" | head -n 1)
[ -n "$content" ] || { echo "screenshots: the content server did not start:" >&2; cat "$work/server" >&2; exit 1; }
nowhere=http://127.0.0.1:9
export SDL_AUDIODRIVER=dummy
game() {
  xvfb-run -a -s "-screen 0 $screen -nolisten tcp" ./build/velmarsh --prefs "$work/prefs.sqlite3" "${window[@]}" \
    --set "ui.language=$language" --set "online.feed_base_url=$content" \
    --set "online.marketing_base_url=$content" --set "online.network_check_url=$content/generate_204" "$@"
}
# shot NAME SCENE: runs the drive requests on standard input in SCENE, then pictures the window as NAME.
shot() {
  local name=$1 scene=$2
  rm -f "$work/prefs.sqlite3"*
  { echo '{"op":"step","frames":2}'; cat; echo "{\"op\":\"screenshot\",\"path\":\"$PWD/$out/$name.png\"}"; } |
    game --drive --scene "$scene" >"$work/answers" 2>"$work/log" ||
    { echo "screenshots: $name failed:" >&2; cat "$work/answers" "$work/log" >&2; exit 1; }
  if grep -q '"ok":false' "$work/answers"; then
    echo "screenshots: $name: a request was refused:" >&2
    grep '"ok":false' "$work/answers" >&2
    exit 1
  fi
  echo "  $out/$name.png"
}
show() { echo "{\"op\":\"call\",\"component\":\"Panel\",\"object\":\"$1\",\"method\":\"show\"}"; }
hide() { echo "{\"op\":\"call\",\"component\":\"Panel\",\"object\":\"$1\",\"method\":\"hide\"}"; }
menuCall() { echo "{\"op\":\"call\",\"component\":\"ChooseMode\",\"method\":\"$1\",\"args\":[${2:-}]}"; }
areaCall() { echo "{\"op\":\"call\",\"component\":\"PlayArea\",\"method\":\"$1\",\"args\":[${2:-}]}"; }
# crashInto TAG KIND [REWINDS]: a crash into a thing of KIND ("cone", "wall"; empty for a traffic car).
crashInto() {
  echo "{\"op\":\"set\",\"component\":\"CarCollision\",\"field\":\"crashedInto\",\"value\":\"$1\"}"
  echo "{\"op\":\"set\",\"component\":\"CarCollision\",\"field\":\"crashedIntoKind\",\"value\":\"$2\"}"
  [ -z "${3:-}" ] || echo "{\"op\":\"set\",\"component\":\"PlayArea\",\"field\":\"OneTimeRewind\",\"value\":$3}"
  areaCall GameCrashMethod
  echo '{"op":"step","frames":3}'
}
# The level being played: mode 2, sub-mode SUB, level LEVEL, as the menu chooses it.
level() {
  cat <<LEVEL
{"op":"prefs.set","key":"FirstTimeInstall","kind":"int","value":123456}
{"op":"prefs.set","key":"Mode","kind":"int","value":2}
{"op":"prefs.set","key":"SubMode","kind":"int","value":${1:-1}}
{"op":"prefs.set","key":"Level","kind":"int","value":${2:-7}}
{"op":"prefs.set","key":"2SubMode${1:-1}UnlockLevel","kind":"int","value":${2:-7}}
{"op":"load","scene":"Loading"}
{"op":"wait","seconds":3.5}
LEVEL
}
# The menu once the online content came in, with the marketing poster that opens by itself put away.
settled() { echo '{"op":"wait","seconds":1.5}'; hide Poster; }
drive() { echo '{"op":"input","throttle":1,"steer":0.05}'; echo '{"op":"wait","seconds":1.5}'; }

for language in "${languages[@]}"; do
  out=docs/screens/$language
  $portrait && out=build/screens-portrait/$language
  mkdir -p "$out"
  echo "screenshots ($language):"
  echo '{"op":"step","frames":2}' | shot startup Startup
  echo '{"op":"wait","seconds":2.5}' | content=$nowhere shot no-internet Startup
  { settled; echo '{"op":"step","frames":5}'; } | shot menu-modes ChooseMode
  { settled; echo '{"op":"step","frames":5}'; } | content=$nowhere shot menu-offline ChooseMode
  { settled; menuCall ModeSelect 1; echo '{"op":"step","frames":5}'; } | shot menu-submodes ChooseMode
  { settled; menuCall ModeSelect 1; menuCall SubModeClick 1; echo '{"op":"step","frames":5}'; } | shot menu-levels ChooseMode
  { settled; menuCall SettingClick; echo '{"op":"wait","seconds":0.5}'; } | shot menu-settings ChooseMode
  { settled; echo '{"op":"key","key":"back"}'; echo '{"op":"step","frames":5}'; } | shot menu-exit ChooseMode
  { echo '{"op":"wait","seconds":1.5}'; show Poster; echo '{"op":"step","frames":5}'; } | shot menu-poster ChooseMode
  { show NoInternetAlert; echo '{"op":"step","frames":5}'; } | content=$nowhere shot menu-no-internet ChooseMode
  { level 1 7 | sed '$d'; echo '{"op":"step","frames":10}'; } | shot loading ChooseMode
  { level; drive; } | shot driving ChooseMode
  { level; drive; areaCall PauseClick; echo '{"op":"wait","seconds":0.5}'; } | shot pause ChooseMode
  { level; areaCall ControllClick; areaCall ChangeController 1; echo '{"op":"step","frames":3}'; } | shot controls ChooseMode
  { level; drive; crashInto Obstacle cone; } | shot crash ChooseMode
  { level; drive; crashInto AICar ""; } | shot crash-car ChooseMode
  { level; drive; crashInto Obstacle pillar 0; } | shot crash-pillar-no-rewind ChooseMode
  { level; drive; areaCall GameCrashMethod; echo '{"op":"wait","seconds":1.7}'; } | shot rewind-offer ChooseMode
  { level 2; drive; areaCall GameCrashMethod; echo '{"op":"wait","seconds":1.7}'; } | shot rewind-offer-free ChooseMode
  { level; drive; areaCall GameCrashMethod; echo '{"op":"wait","seconds":1.7}'
    echo '{"op":"click","object":"RewindAcceptButton"}'; echo '{"op":"wait","seconds":1}'; } | shot video ChooseMode
  { level; drive; areaCall GameCrashMethod; echo '{"op":"wait","seconds":1.7}'
    echo '{"op":"click","object":"RewindAcceptButton"}'; echo '{"op":"wait","seconds":0.5}'
    echo '{"op":"ads.finish"}'; echo '{"op":"wait","seconds":1}'; } | shot scrub ChooseMode
  { level 1 3; drive; areaCall GameWinMethod; echo '{"op":"wait","seconds":1}'; } | shot win ChooseMode
  { level 1 2; drive; areaCall GameWinMethod; echo '{"op":"wait","seconds":1}'; } | shot rate-request ChooseMode
  { level; drive; areaCall GameLossMethod; echo '{"op":"wait","seconds":1}'; } | shot loss ChooseMode
  { level; drive; areaCall GameLossMethod; echo '{"op":"wait","seconds":0.5}'
    echo '{"op":"click","object":"LossNextButton"}'; echo '{"op":"step","frames":3}'; } | shot free-unlock ChooseMode
  { level; show NoInternetAlert; echo '{"op":"step","frames":3}'; } | content=$nowhere shot play-no-internet ChooseMode
done

$portrait && exit 0
# Every level's start and its parking place, into docs/levels/ (960 x 540, to keep the files small).
mkdir -p docs/levels
for mode in 1 2 3; do
  for level in $(seq 1 10); do
    python3 scripts/level_pictures.py "$mode" "$level" docs/levels 2>/dev/null |
      xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" ./build/velmarsh --drive --scene Startup \
        --prefs "$work/level-$mode-$level.sqlite3" --set render.window_width=960 --set render.window_height=540 \
        >/dev/null 2>"$work/level.log" ||
      echo "level $mode-$level: no pictures ($(tail -n 1 "$work/level.log"))" >&2
  done
done
echo "level pictures: docs/levels/level-M-L-start.png and level-M-L-parking.png"
