# Cross-compiles the game for the browser with Debian's emscripten:
#   emcmake cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake -DVELMARSH_WEB_DEPS=<deps>
# scripts/build-web.sh sets the environment emscripten needs (scripts/web/env.sh) and
# builds the dependencies first (scripts/web/deps.sh).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The browser's linker takes whole archives as GNU ld does (the float maths are linked
# so); CMake knows the feature for this platform only when told.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
