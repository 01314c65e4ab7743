# Cross-compiles the game for the browser with Debian's emscripten:
#   cmake -S . -B build-web -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WebToolchain.cmake -DVELMARSH_WEB_DEPS=<deps>
# scripts/build-web.sh sets the environment emscripten needs and builds the dependencies first.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The browser has no second process to run the test programs' discovery in; node runs them instead.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/node CACHE FILEPATH "Runs the wasm test programs")
