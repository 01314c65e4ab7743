#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Non-interactive and safe to run again: packages already present are skipped.
# --examples also installs what examples/ needs (PyTorch); the tests do not.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev libpugixml-dev
  nlohmann-json3-dev libstb-dev libtomlplusplus-dev libcli11-dev
  libsdl2-dev libimgui-dev libgl-dev mesa-common-dev libgl1-mesa-dri
  libcpp-httplib-dev libssl-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
  python3 python3-dev pybind11-dev python3-numpy python3-distributed
  libfreetype-dev
  xvfb xauth xdotool fonts-dejavu-core fonts-font-awesome
  emscripten dpkg-dev tcl chromium
)
if [ "${1:-}" = "--examples" ]; then
  packages+=(python3-torch libopenblas0-pthread)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
