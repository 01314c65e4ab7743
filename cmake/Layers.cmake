# One library per folder of src/, declared from the bottom up; a folder sees only
# the folders it depends on. Sources are picked up by folder, so adding a file
# needs no edit here.
#
# Two walls hold the order, and the compiler itself enforces both:
# - Each library compiles its sources through an include root of its own: real
#   folders mirroring its folders of src/, holding one link per file. An include of a
#   folder the library does not depend on finds nothing ("No such file or
#   directory"), and so does a relative include that leaves the library's folders
#   ("../play/LevelHost.h" from state/ looks in the root, where play/ is not).
# - Third-party headers are fenced: a library sees only the packages it declares
#   (SEES); for every other fenced package its fence folder, searched before the
#   system's, holds a stand-in for each of that package's headers that stops the
#   compile and names the library that owns it.
# Each library also gets a header check: one generated translation unit per header,
# which compiles that header alone with the library's include path, so every header
# includes what it uses and nothing above it.

# Makes <build>/layers/<target>/<dir> mirror src/<dir> (real folders, one link per
# file) for each dir and returns that root in `out`.
function(velmarsh_include_root target out)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  foreach(dir IN LISTS ARGN)
    set(from ${PROJECT_SOURCE_DIR}/src/${dir})
    # A root made by an older build linked whole folders; a link cannot be mirrored into.
    if(IS_SYMLINK ${root}/${dir})
      file(REMOVE ${root}/${dir})
    endif()
    file(MAKE_DIRECTORY ${root}/${dir})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${from} ${from}/*)
    foreach(file IN LISTS files)
      get_filename_component(parent ${root}/${dir}/${file} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      if(NOT EXISTS ${root}/${dir}/${file})
        file(CREATE_LINK ${from}/${file} ${root}/${dir}/${file} SYMBOLIC)
      endif()
    endforeach()
    # Links left by files since removed or renamed would still be found.
    file(GLOB_RECURSE linked LIST_DIRECTORIES false RELATIVE ${root}/${dir} ${root}/${dir}/*)
    foreach(file IN LISTS linked)
      if(IS_SYMLINK ${root}/${dir}/${file} AND NOT EXISTS ${from}/${file})
        file(REMOVE ${root}/${dir}/${file})
      endif()
    endforeach()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The sources of src/DIRS as the library compiles them: through its include root.
function(velmarsh_root_sources root out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(FILTER found EXCLUDE REGEX "${VELMARSH_OTHER_BUILD_SOURCES}")
    list(TRANSFORM found PREPEND ${root}/)
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Declares a fenced package: NAME, the library that owns it (for the message) and
# the headers it installs, as globs relative to the system's include folders.
set_property(GLOBAL PROPERTY VELMARSH_FENCED_PACKAGES "")
function(velmarsh_fence_package name)
  cmake_parse_arguments(F "" "OWNER" "HEADERS" ${ARGN})
  set(headers)
  # Multiarch headers (libcurl's) live in /usr/include/<triplet>; a cross build such as
  # the browser's knows no architecture of its own, so every triplet folder is searched.
  file(GLOB multiarch LIST_DIRECTORIES true /usr/include/*-linux-gnu*)
  foreach(base IN ITEMS /usr/include ${multiarch})
    foreach(pattern IN LISTS F_HEADERS)
      file(GLOB found LIST_DIRECTORIES false RELATIVE ${base} ${base}/${pattern})
      list(APPEND headers ${found})
    endforeach()
  endforeach()
  if(NOT headers)
    message(FATAL_ERROR "no headers of the fenced package ${name} found (${F_HEADERS})")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMARSH_FENCED_PACKAGES ${name})
  set_property(GLOBAL PROPERTY VELMARSH_FENCE_${name}_HEADERS ${headers})
  set_property(GLOBAL PROPERTY VELMARSH_FENCE_${name}_OWNER ${F_OWNER})
endfunction()

# Puts the fence of every fenced package that `target` does not see (the packages
# after it) in front of its include path, and of its header check's.
function(velmarsh_fence target)
  get_property(packages GLOBAL PROPERTY VELMARSH_FENCED_PACKAGES)
  set(fence ${CMAKE_BINARY_DIR}/fences/${target})
  set(wanted)
  foreach(package IN LISTS packages)
    if(package IN_LIST ARGN)
      continue()
    endif()
    get_property(headers GLOBAL PROPERTY VELMARSH_FENCE_${package}_HEADERS)
    get_property(owner GLOBAL PROPERTY VELMARSH_FENCE_${package}_OWNER)
    foreach(header IN LISTS headers)
      # Written only when changed, so a new configure leaves the build as it is.
      file(CONFIGURE OUTPUT ${fence}/${header} CONTENT
        "#error \"${header} (${package}) is not for ${target}: only ${owner} may include it\"\n")
      list(APPEND wanted ${header})
    endforeach()
  endforeach()
  file(MAKE_DIRECTORY ${fence})
  file(GLOB_RECURSE present LIST_DIRECTORIES false RELATIVE ${fence} ${fence}/*)
  foreach(header IN LISTS present)
    if(NOT header IN_LIST wanted)
      file(REMOVE ${fence}/${header})
    endif()
  endforeach()
  target_include_directories(${target} BEFORE PRIVATE ${fence})
  set_target_properties(${target} PROPERTIES VELMARSH_FENCE_DIR ${fence})
  if(TARGET ${target}_headers)
    target_include_directories(${target}_headers BEFORE PRIVATE ${fence})
  endif()
endfunction()

# The third-party packages whose headers only their owners see.
velmarsh_fence_package(bullet OWNER velmarsh_physics HEADERS bullet/*.h btBulletDynamicsCommon.h)
velmarsh_fence_package(sqlite OWNER velmarsh_prefs HEADERS sqlite3.h sqlite3ext.h)
velmarsh_fence_package(curl OWNER velmarsh_web HEADERS curl/*.h)
velmarsh_fence_package(pugixml OWNER velmarsh_web HEADERS pugixml.hpp pugiconfig.hpp)
velmarsh_fence_package(toml OWNER "velmarsh_settings and velmarsh_text" HEADERS toml++/*.h toml++/*.hpp)
velmarsh_fence_package(stb OWNER "velmarsh_web and velmarsh_render" HEADERS stb/*.h)
velmarsh_fence_package(sdl OWNER velmarsh_render HEADERS SDL2/*.h)
velmarsh_fence_package(opengl OWNER velmarsh_render HEADERS GL/*.h)
velmarsh_fence_package(imgui OWNER velmarsh_render HEADERS imgui/*.h)
velmarsh_fence_package(httplib OWNER velmarsh_content HEADERS httplib.h)
velmarsh_fence_package(cli11 OWNER "the executables" HEADERS CLI/*.hpp)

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
  cmake_parse_arguments(L "" "" "DIRS;DEPS;SEES" ${ARGN})
  velmarsh_include_root(${target} root ${L_DIRS})
  velmarsh_root_sources(${root} sources ${L_DIRS})
  if(sources)
    add_library(${target} STATIC ${sources})
    # Position-independent, so that the Python module can link the game in. Without
    # semantic interposition the compiler still inlines and calls directly as it
    # does for an executable, so the game's own programs pay nothing for it.
    # The browser build has no Python module, and its compiler no such option.
    if(NOT EMSCRIPTEN)
      set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
      target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()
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
  if(sources)
    velmarsh_fence(${target} ${L_SEES})
  endif()
endfunction()

# The engine's folders, lowest first. The core (scenes, components, the frame loop) stands
# on the math and the input snapshot alone; the physics world and the outside services
# sit above it, and program/ wires them into the engine.
# The float trigonometry every program runs (sinf and its kin: see SameFloatMath.cpp), so
# that the game, its tests, the benchmarks, the Python module and the browser compute the
# same run. Linked whole through the math layer into everything built on the engine, so
# that the definitions are there even where no object names them and the shared libraries
# loaded with the program (Bullet) bind to them too. Kept out of the batches, whose other
# files see the C library's declarations, and compiled without the built-in forms.
velmarsh_layer(velmarsh_float_math DIRS platform/floatmath)
set_source_files_properties(${CMAKE_BINARY_DIR}/layers/velmarsh_float_math/platform/floatmath/SameFloatMath.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON COMPILE_OPTIONS -fno-builtin)
velmarsh_layer(velmarsh_math DIRS platform/math DEPS "$<LINK_LIBRARY:WHOLE_ARCHIVE,velmarsh_float_math>")
velmarsh_layer(velmarsh_input DIRS platform/input)
velmarsh_layer(velmarsh_text DIRS platform/text SEES toml)
target_link_libraries(velmarsh_text PRIVATE tomlplusplus::tomlplusplus)
velmarsh_layer(velmarsh_prefs DIRS platform/prefs SEES sqlite)
target_link_libraries(velmarsh_prefs PRIVATE SQLite::SQLite3)
velmarsh_layer(velmarsh_core DIRS platform/core DEPS velmarsh_math velmarsh_input nlohmann_json::nlohmann_json Threads::Threads)
velmarsh_layer(velmarsh_settings DIRS platform/settings DEPS velmarsh_core SEES toml)
target_link_libraries(velmarsh_settings PRIVATE tomlplusplus::tomlplusplus)
velmarsh_layer(velmarsh_physics DIRS platform/physics DEPS velmarsh_core SEES bullet)
target_link_libraries(velmarsh_physics PRIVATE velmarsh_bullet)
velmarsh_layer(velmarsh_ui DIRS platform/ui DEPS velmarsh_core)
velmarsh_layer(velmarsh_audio DIRS platform/audio DEPS velmarsh_core)
velmarsh_layer(velmarsh_web DIRS platform/web DEPS velmarsh_ui velmarsh_settings SEES curl pugixml stb)
target_link_libraries(velmarsh_web PRIVATE pugixml::pugixml PkgConfig::STB)
if(NOT EMSCRIPTEN)
  target_link_libraries(velmarsh_web PRIVATE CURL::libcurl)
endif()
velmarsh_layer(velmarsh_services DIRS platform/services DEPS velmarsh_web velmarsh_prefs)
target_compile_definitions(velmarsh_services PUBLIC VELMARSH_VERSION="${PROJECT_VERSION}")
velmarsh_layer(velmarsh_program DIRS platform/program DEPS velmarsh_services velmarsh_physics)
velmarsh_layer(velmarsh_automation DIRS platform/automation DEPS velmarsh_program)
# The whole engine, as the game folders see it.
add_library(velmarsh_platform INTERFACE)
target_link_libraries(velmarsh_platform INTERFACE velmarsh_automation velmarsh_audio velmarsh_text)

# The game folders, lowest first.
velmarsh_layer(velmarsh_state DIRS state DEPS velmarsh_platform)
velmarsh_layer(velmarsh_online DIRS online DEPS velmarsh_state)
velmarsh_layer(velmarsh_analytics DIRS analytics DEPS velmarsh_online)
velmarsh_layer(velmarsh_menu DIRS menu DEPS velmarsh_analytics)
velmarsh_layer(velmarsh_rewind DIRS rewind DEPS velmarsh_state)
velmarsh_layer(velmarsh_hud DIRS hud DEPS velmarsh_state)
velmarsh_layer(velmarsh_vehicles DIRS vehicles DEPS velmarsh_rewind)
velmarsh_layer(velmarsh_play DIRS play DEPS velmarsh_vehicles velmarsh_hud velmarsh_menu)

velmarsh_layer(velmarsh_scenes DIRS scenes DEPS velmarsh_play)

# The built-in driver sits above the game and plays it through the player's controls.
velmarsh_layer(velmarsh_driver DIRS driver DEPS velmarsh_scenes)

velmarsh_layer(velmarsh_render DIRS render DEPS velmarsh_scenes SEES sdl opengl imgui stb)
target_link_libraries(velmarsh_render PRIVATE SDL2::SDL2 OpenGL::GL PkgConfig::IMGUI PkgConfig::STB Freetype::Freetype ${CMAKE_DL_LIBS})

velmarsh_include_root(velmarsh app_root app)
add_library(velmarsh_app_root INTERFACE)
target_include_directories(velmarsh_app_root INTERFACE ${app_root})

velmarsh_root_sources(${app_root} velmarsh_app_sources app/velmarsh)
add_executable(velmarsh ${velmarsh_app_sources})
target_link_libraries(velmarsh PRIVATE velmarsh_app_root velmarsh_render velmarsh_driver velmarsh_scenes CLI11::CLI11)
velmarsh_compile_fast(velmarsh)
if(EMSCRIPTEN)
  # The page is the game's window; the content server stays a native program.
  velmarsh_fence(velmarsh cli11)
  return()
endif()
target_link_libraries(velmarsh PRIVATE velmarsh_content)
velmarsh_header_check(velmarsh DIRS app/velmarsh LIBS velmarsh_app_root velmarsh_render velmarsh_driver velmarsh_content velmarsh_scenes CLI11::CLI11)
velmarsh_fence(velmarsh cli11)

# The content server: its routes as a library (the tests serve them in-process) and the program.
add_library(velmarsh_content STATIC ${app_root}/app/content-server/ContentServer.cpp
                                    ${app_root}/app/content-server/GuardedServer.cpp
                                    ${app_root}/app/content-server/WebPageRoutes.cpp)
target_link_libraries(velmarsh_content PUBLIC velmarsh_app_root velmarsh_platform PkgConfig::HTTPLIB OpenSSL::SSL)
velmarsh_compile_fast(velmarsh_content)
velmarsh_header_check(velmarsh_content DIRS app/content-server LIBS velmarsh_app_root velmarsh_platform PkgConfig::HTTPLIB CLI11::CLI11)
velmarsh_fence(velmarsh_content httplib cli11)
add_executable(velmarsh-content-server ${app_root}/app/content-server/main.cpp)
target_link_libraries(velmarsh-content-server PRIVATE velmarsh_content CLI11::CLI11)
velmarsh_fence(velmarsh-content-server httplib cli11)
install(TARGETS velmarsh-content-server RUNTIME DESTINATION bin)
