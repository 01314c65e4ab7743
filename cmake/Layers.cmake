# One library per folder of src/, declared from the bottom up; a folder sees only
# the folders it depends on. Sources are picked up by folder, so adding a file
# needs no edit here.
#
# The order is enforced by the include path: each library's include root holds
# links to its own folders only, and a library sees the roots of the libraries
# it depends on. An include of a folder above fails to compile ("No such file or
# directory"). Each library also gets a header check: one generated translation
# unit per header, which compiles that header alone with the library's include
# path, so every header includes what it uses and nothing above it.

# Makes <build>/layers/<target>/<dir> a link to src/<dir> for each dir and
# returns that root in `out`.
function(velmarsh_include_root target out)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(dir IN LISTS ARGN)
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(EXISTS ${PROJECT_SOURCE_DIR}/src/${dir} AND NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Compiles each header of the folders DIRS alone, as `target` compiles them:
# with its include path and definitions, or with those of LIBS when given.
function(velmarsh_header_check target)
  cmake_parse_arguments(H "" "" "DIRS;LIBS" ${ARGN})
  if(EMSCRIPTEN)
    return()  # the native build checks the headers; the browser's own are not curl's
  endif()
  set(units)
  foreach(dir IN LISTS H_DIRS)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    foreach(header IN LISTS headers)
      set(unit ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
      file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
      list(APPEND units ${unit})
    endforeach()
  endforeach()
  if(NOT units)
    return()
  endif()
  add_library(${target}_headers OBJECT ${units})
  # Each unit must see its header alone: never merged with others.
  set_target_properties(${target}_headers PROPERTIES UNITY_BUILD OFF DISABLE_PRECOMPILE_HEADERS ON)
  if(H_LIBS)
    target_link_libraries(${target}_headers PRIVATE ${H_LIBS})
  else()
    target_link_libraries(${target}_headers PRIVATE ${target} $<TARGET_PROPERTY:${target},LINK_LIBRARIES>)
    target_compile_definitions(${target}_headers PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
  endif()
endfunction()

# Sources that belong to one build only: the browser's back ends (Browser*.cpp) and
# the native ones they stand in for (libcurl's transfers and URL parser, the campaign's
# own content server).
if(EMSCRIPTEN)
  set(VELMARSH_OTHER_BUILD_SOURCES "/(Curl[A-Za-z]*|WebWorker|Campaign[A-Za-z]*)\\.cpp$")
else()
  set(VELMARSH_OTHER_BUILD_SOURCES "/Browser[A-Za-z]*\\.cpp$")
endif()

function(velmarsh_layer target)
  cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "${VELMARSH_OTHER_BUILD_SOURCES}")
  velmarsh_include_root(${target} root ${L_DIRS})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${L_DEPS})
    velmarsh_compile_fast(${target})
  else()
    # A folder that holds no code yet keeps its place in the order.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${L_DEPS})
  endif()
  velmarsh_header_check(${target} DIRS ${L_DIRS})
endfunction()

velmarsh_layer(velmarsh_platform DIRS platform
  DEPS nlohmann_json::nlohmann_json Threads::Threads)
target_link_libraries(velmarsh_platform PRIVATE
  velmarsh_bullet SQLite::SQLite3 pugixml::pugixml tomlplusplus::tomlplusplus PkgConfig::STB)
if(NOT EMSCRIPTEN)
  target_link_libraries(velmarsh_platform PRIVATE CURL::libcurl)
endif()
target_compile_definitions(velmarsh_platform PUBLIC VELMARSH_VERSION="${PROJECT_VERSION}")

# The game folders, lowest first.
velmarsh_layer(velmarsh_state DIRS state DEPS velmarsh_platform)
velmarsh_layer(velmarsh_online DIRS online DEPS velmarsh_state)
velmarsh_layer(velmarsh_analytics DIRS analytics DEPS velmarsh_online)
velmarsh_layer(velmarsh_menu DIRS menu DEPS velmarsh_analytics)
velmarsh_layer(velmarsh_rewind DIRS rewind DEPS velmarsh_state)
velmarsh_layer(velmarsh_hud DIRS hud DEPS velmarsh_state)
velmarsh_layer(velmarsh_vehicles DIRS vehicles DEPS velmarsh_rewind velmarsh_menu)
velmarsh_layer(velmarsh_play DIRS play DEPS velmarsh_vehicles velmarsh_hud velmarsh_analytics)

velmarsh_layer(velmarsh_scenes DIRS scenes DEPS velmarsh_play)

# The built-in driver sits above the game and plays it through the player's controls.
velmarsh_layer(velmarsh_driver DIRS driver DEPS velmarsh_scenes)

velmarsh_layer(velmarsh_render DIRS render DEPS velmarsh_scenes)
target_link_libraries(velmarsh_render PRIVATE SDL2::SDL2 OpenGL::GL PkgConfig::IMGUI PkgConfig::STB ${CMAKE_DL_LIBS})

file(GLOB VELMARSH_APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/velmarsh/*.cpp)
list(FILTER VELMARSH_APP_SOURCES EXCLUDE REGEX "${VELMARSH_OTHER_BUILD_SOURCES}")
add_executable(velmarsh ${VELMARSH_APP_SOURCES})
velmarsh_include_root(velmarsh app_root app)
add_library(velmarsh_app_root INTERFACE)
target_include_directories(velmarsh_app_root INTERFACE ${app_root})
target_link_libraries(velmarsh PRIVATE velmarsh_app_root velmarsh_render velmarsh_driver velmarsh_scenes CLI11::CLI11)
velmarsh_compile_fast(velmarsh)
if(EMSCRIPTEN)
  # The page is the game's window; the content server stays a native program.
  return()
endif()
target_link_libraries(velmarsh PRIVATE velmarsh_content)
velmarsh_header_check(velmarsh DIRS app LIBS velmarsh_app_root velmarsh_render velmarsh_driver velmarsh_content velmarsh_scenes CLI11::CLI11)

# The content server: its routes as a library (the tests serve them in-process) and the program.
add_library(velmarsh_content STATIC ${PROJECT_SOURCE_DIR}/src/app/content-server/ContentServer.cpp
  ${PROJECT_SOURCE_DIR}/src/app/content-server/WebPageRoutes.cpp)
target_link_libraries(velmarsh_content PUBLIC velmarsh_app_root velmarsh_platform PkgConfig::HTTPLIB)
velmarsh_compile_fast(velmarsh_content)
add_executable(velmarsh-content-server ${PROJECT_SOURCE_DIR}/src/app/content-server/main.cpp)
target_link_libraries(velmarsh-content-server PRIVATE velmarsh_content CLI11::CLI11)
install(TARGETS velmarsh-content-server RUNTIME DESTINATION bin)
