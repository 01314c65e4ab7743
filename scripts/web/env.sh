# Sourced by the web build's scripts: Debian's emscripten with a private, writable
# copy of its cache (Debian freezes the shared one), and the settings its packaging needs.
web_cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/velmarsh-web"
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs
export EMCC_CORES="${EMCC_CORES:-3}"
export EM_CACHE="$web_cache_root/emcache-$(cat /usr/share/emscripten/emscripten-version.txt | tr -d '"')"
export EM_FROZEN_CACHE=
if [ ! -f "$EM_CACHE/sysroot_install.stamp" ]; then
  mkdir -p "$EM_CACHE"
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
