#!/usr/bin/env bash
# Builds the game for the browser into build-web/: velmarsh.{js,wasm,data}
# and our own page (index.html, velmarsh-page.js). The libraries it links are built
# once from Debian's source packages and kept in ${XDG_CACHE_HOME:-~/.cache}/velmarsh-web.
# Serve it with: ./build/velmarsh-content-server --web build-web (built here too if missing).
# Usage: scripts/build-web.sh [BUILD_DIR]   (default build-web; EMCC_CORES caps the cores, default 3)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-web}"
source scripts/web/env.sh

bash scripts/setup.sh
# The page is served by the native content server: built here when it is not yet.
if [ ! -x build/velmarsh-content-server ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMARSH_WERROR=ON -DVELMARSH_DEBUG_INFO=lines >/dev/null
  cmake --build build -j"$EMCC_CORES" --target velmarsh-content-server
fi

started=$(date +%s)
deps=$(bash scripts/web/deps.sh | tail -1)
echo "build-web: libraries ready in $(( $(date +%s) - started )) s ($deps)"
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMARSH_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/WebToolchain.cmake" -DVELMARSH_WEB_DEPS="$deps" -DVELMARSH_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$EMCC_CORES"
echo "build-web: built $build/velmarsh.js in $(( $(date +%s) - started )) s"
