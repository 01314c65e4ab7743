# The browser build's libraries: built from Debian's source packages by
# scripts/web/deps.sh into VELMARSH_WEB_DEPS, under the names the native build
# finds them by, so the layers link them the same way.
if(NOT VELMARSH_WEB_DEPS OR NOT EXISTS ${VELMARSH_WEB_DEPS}/done)
  message(FATAL_ERROR "VELMARSH_WEB_DEPS must name a folder built by scripts/web/deps.sh (scripts/build-web.sh does both)")
endif()
set(web_include ${VELMARSH_WEB_DEPS}/include)
set(web_lib ${VELMARSH_WEB_DEPS}/lib)

# The game's errors are exceptions: WebAssembly's own, which Chromium and node run
# natively. Emscripten 3.1.6 cannot throw them in a program with threads, so the
# browser build has none (the analytics service has a form without them).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Its C++ library has coroutines as <experimental/coroutine> only (platform/core/Coroutine.h),
# which clang 14 accepts with a notice that LLVM 15 drops them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
find_package(Threads REQUIRED)

function(velmarsh_web_library name)
  cmake_parse_arguments(W "" "" "LIBS;INCLUDES;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS W_LIBS)
    list(APPEND libs ${web_lib}/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${W_INCLUDES}"
    INTERFACE_COMPILE_DEFINITIONS "${W_DEFINES}")
endfunction()

foreach(header_only nlohmann_json::nlohmann_json CLI11::CLI11 tomlplusplus::tomlplusplus)
  velmarsh_web_library(${header_only} INCLUDES ${web_include})
endforeach()
velmarsh_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${web_include})
velmarsh_web_library(pugixml::pugixml LIBS pugixml INCLUDES ${web_include})
velmarsh_web_library(PkgConfig::STB LIBS stb INCLUDES ${web_include}/stb)
velmarsh_web_library(Freetype::Freetype LIBS freetype INCLUDES ${web_include}/freetype2)
# SDL2's own headers come before emscripten's SDL 1 headers.
velmarsh_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${web_include} ${web_include}/SDL2)
velmarsh_web_library(OpenGL::GL)
# Its font builder calls FreeType, so FreeType comes after it on the link line.
velmarsh_web_library(PkgConfig::IMGUI LIBS imgui freetype INCLUDES ${web_include}/imgui DEFINES IMGUI_IMPL_OPENGL_ES3)
velmarsh_web_library(GTest::gtest LIBS gtest INCLUDES ${web_include})
velmarsh_web_library(GTest::gmock LIBS gmock INCLUDES ${web_include})
velmarsh_web_library(GTest::gtest_main LIBS gtest_main gtest INCLUDES ${web_include})

add_library(velmarsh_bullet INTERFACE)
target_include_directories(velmarsh_bullet SYSTEM INTERFACE ${web_include}/bullet)
target_link_libraries(velmarsh_bullet INTERFACE
  ${web_lib}/libBulletDynamics.a ${web_lib}/libBulletCollision.a ${web_lib}/libLinearMath.a)
