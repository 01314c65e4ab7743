#!/usr/bin/env bash
# Builds the libraries the browser build links, with Debian's emscripten, from
# Debian's own source packages: SDL2, Bullet, SQLite, pugixml, FreeType, Dear ImGui, and
# GoogleTest from libgtest-dev's sources. Header-only libraries (nlohmann-json,
# CLI11, toml++, stb) are copied from their installed -dev packages.
#
# Sources come through `apt-get source` with a private sources list, lists and
# cache given as apt options: the system's apt configuration is left alone.
# The result goes to $web_cache_root/deps-KEY, KEY made of the source versions,
# emscripten's version and this script, so a kept machine reuses it.
# Prints the prefix on its last line.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/env.sh"
njobs="${EMCC_CORES}"
packages=(libsdl2 bullet sqlite3 pugixml freetype imgui)

apt_dir="$web_cache_root/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
# The deb-src lines follow the mirrors the machine's own sources use.
mirrors=$( { grep -rhoE 'https?://[^ ]*debian(-security)?/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null || true; } | tr -d ' ' | sort -u)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
: > "$apt_dir/sources.list"
for m in $mirrors; do
  case "$m" in
    *debian-security*) echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $m $suite-security main" ;;
    *) echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $m $suite main" ;;
  esac >> "$apt_dir/sources.list"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -q)

echo "web deps: reading Debian's source index" >&2
apt-get "${apt_opts[@]}" update >&2 || echo "web deps: source index not refreshed; using the one kept" >&2
versions=""
for p in "${packages[@]}"; do
  v=$(apt-cache "${apt_opts[@]}" showsrc "$p" | awk '/^Version:/ {print $2}' | sort -V | tail -1)
  [ -n "$v" ] || { echo "web deps: no source package $p in $apt_dir/sources.list" >&2; exit 1; }
  versions+="$p=$v "
done
gtest_version=$(dpkg-query -W -f='${Version}' libgtest-dev)
key=$( { echo "$versions gtest=$gtest_version"; cat /usr/share/emscripten/emscripten-version.txt "$0"; } | sha256sum | cut -c1-16)
prefix="$web_cache_root/deps-$key"
if [ -f "$prefix/done" ]; then
  echo "web deps: cached in $prefix ($versions)" >&2
  echo "$prefix"
  exit 0
fi

work="$web_cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
cd "$work"
echo "web deps: fetching $versions" >&2
for p in "${packages[@]}"; do
  v=$(echo "$versions" | tr ' ' '\n' | sed -n "s/^$p=//p")
  apt-get "${apt_opts[@]}" source "$p=$v" >&2
done
src() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -1; }
# With WebAssembly's own exceptions (the game's errors are exceptions), and without
# threads: emscripten 3.1.6 cannot throw them in a program with threads.
flags="-O2 -fwasm-exceptions"
cmake_web() {  # SOURCE BUILD [cmake options]
  local s="$1" b="$2"; shift 2
  emcmake cmake -S "$s" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" >&2
  cmake --build "$b" -j"$njobs" >&2
  cmake --install "$b" >&2
}

echo "web deps: SDL2" >&2
cmake_web "$(src libsdl2)" build-sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF

echo "web deps: Bullet" >&2
cmake_web "$(src bullet)" build-bullet -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF -DINSTALL_LIBS=ON \
  -DUSE_DOUBLE_PRECISION=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF

echo "web deps: pugixml" >&2
cmake_web "$(src pugixml)" build-pugixml -DPUGIXML_BUILD_TESTS=OFF

echo "web deps: FreeType" >&2
# Only the TrueType fonts the UI reads: no compressed or colour-bitmap fonts, no shaping.
cmake_web "$(src freetype)" build-freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

echo "web deps: SQLite" >&2
# The amalgamation is generated on the host (tclsh), then compiled for the browser:
# no loadable extensions.
sqlite="$(src sqlite3)"
mkdir -p build-sqlite && (cd build-sqlite && "$sqlite/configure" >/dev/null && make -j"$njobs" sqlite3.c >/dev/null)
emcc $flags -DSQLITE_OMIT_LOAD_EXTENSION -c build-sqlite/sqlite3.c -o build-sqlite/sqlite3.o
emar rcs "$prefix/lib/libsqlite3.a" build-sqlite/sqlite3.o
cp build-sqlite/sqlite3.h build-sqlite/sqlite3ext.h "$prefix/include/"

echo "web deps: header-only libraries and stb" >&2
cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/toml++ /usr/include/stb "$prefix/include/"
cat > stb.c <<'STB'
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>
#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>
STB
emcc $flags -I"$prefix/include" -c stb.c -o stb.o
emar rcs "$prefix/lib/libstb.a" stb.o

echo "web deps: Dear ImGui (SDL2 and OpenGL ES 3 back ends, FreeType font builder)" >&2
imgui="$(src imgui)"
mkdir -p "$prefix/include/imgui/backends" build-imgui
cp "$imgui"/*.h "$imgui"/misc/freetype/imgui_freetype.h "$prefix/include/imgui/"
cp "$imgui"/backends/imgui_impl_sdl.h "$imgui"/backends/imgui_impl_opengl3.h "$imgui"/backends/imgui_impl_opengl3_loader.h "$prefix/include/imgui/backends/"
# The same configuration as Debian's libimgui: stb's rect packer and rasteriser from libstb.
for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp imgui_demo.cpp backends/imgui_impl_sdl.cpp backends/imgui_impl_opengl3.cpp \
    misc/freetype/imgui_freetype.cpp; do
  em++ $flags -std=c++17 -I"$imgui" -I"$prefix/include" -I"$prefix/include/SDL2" -I"$prefix/include/freetype2" -DIMGUI_IMPL_OPENGL_ES3 \
    -DIMGUI_DISABLE_STB_RECT_PACK_IMPLEMENTATION '-DIMGUI_STB_RECT_PACK_FILENAME=<stb/stb_rect_pack.h>' \
    -DIMGUI_DISABLE_STB_TRUETYPE_IMPLEMENTATION '-DIMGUI_STB_TRUETYPE_FILENAME=<stb/stb_truetype.h>' \
    -c "$imgui/$f" -o "build-imgui/$(basename "$f" .cpp).o" &
  while [ "$(jobs -r | wc -l)" -ge "$njobs" ]; do wait -n; done
done
wait
emar rcs "$prefix/lib/libimgui.a" build-imgui/*.o

echo "web deps: GoogleTest" >&2
cmake_web /usr/src/googletest build-gtest -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON

echo "$versions gtest=$gtest_version emscripten=$(cat /usr/share/emscripten/emscripten-version.txt)" > "$prefix/versions.txt"
touch "$prefix/done"
rm -rf "$work"
echo "web deps: built in $prefix" >&2
echo "$prefix"
