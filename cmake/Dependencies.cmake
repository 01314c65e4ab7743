# Every library comes from Debian's packages (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Bullet REQUIRED MODULE)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(GTest REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(VELMARSH_BENCHMARKS AND NOT VELMARSH_SANITIZE)
  find_package(benchmark REQUIRED)
endif()

add_library(velmarsh_bullet INTERFACE)
target_include_directories(velmarsh_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(velmarsh_bullet INTERFACE ${BULLET_LIBRARIES})

# The desktop game: window, input and sound (SDL2), drawing (OpenGL 3.3 core, no
# loader needed with Mesa) and the UI's draw lists (Debian's ImGui, whose static
# library has the SDL2 and OpenGL3 back ends compiled in).
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
# Its static library also holds the FreeType font builder, which the UI's type uses.
find_package(Freetype REQUIRED)
