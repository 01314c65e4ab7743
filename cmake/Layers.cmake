# One library per layer of src/. Sources are picked up by folder, so adding a
# file to a layer needs no edit here; the link order mirrors the include rule
# (a layer sees only the layers below it).
function(velmarsh_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${L_DEPS})
endfunction()

velmarsh_layer(velmarsh_platform DIRS platform
  DEPS nlohmann_json::nlohmann_json Threads::Threads)
target_link_libraries(velmarsh_platform PRIVATE
  velmarsh_bullet SQLite::SQLite3 CURL::libcurl pugixml::pugixml
  tomlplusplus::tomlplusplus PkgConfig::STB)
target_compile_definitions(velmarsh_platform PRIVATE
  VELMARSH_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")

velmarsh_layer(velmarsh_game
  DIRS state play rewind vehicles menu analytics online
  DEPS velmarsh_platform)

velmarsh_layer(velmarsh_scenes DIRS scenes DEPS velmarsh_game)

# The built-in driver sits above the game and plays it through the player's controls.
velmarsh_layer(velmarsh_driver DIRS driver DEPS velmarsh_scenes)
target_compile_definitions(velmarsh_scenes PUBLIC
  VELMARSH_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")

file(GLOB VELMARSH_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/velmarsh/*.cpp)
add_executable(velmarsh ${VELMARSH_APP_SOURCES})
target_link_libraries(velmarsh PRIVATE velmarsh_scenes velmarsh_driver CLI11::CLI11)
