# The browser build's program: velmarsh.{js,wasm} with the game's data
# packed beside them (velmarsh.data), and our own page (web/) that starts it.
# The UI's faces, packed at the paths the game reads them from (Debian's fonts-dejavu-core
# and fonts-font-awesome).
set(VELMARSH_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
                       /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
set(font_preloads)
foreach(font IN LISTS VELMARSH_WEB_FONTS)
  list(APPEND font_preloads "SHELL:--preload-file ${font}@${font}")
endforeach()
target_link_options(velmarsh PRIVATE
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sINITIAL_MEMORY=768MB
  -sTOTAL_STACK=16MB
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString,allocateUTF8,addRunDependency,removeRunDependency
  # SDL, built from its own sources, calls two of emscripten's helpers from its inline scripts; one starts
  # the sound once the player first touches, clicks or types (browsers' rule). The list is a file: its "$"s
  # would not survive the shell.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/link/sdl-helpers.json
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  ${font_preloads})
set_property(TARGET velmarsh APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/assets)

file(GLOB VELMARSH_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
add_custom_target(velmarsh_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMARSH_PAGE_FILES} ${PROJECT_BINARY_DIR}
  DEPENDS ${VELMARSH_PAGE_FILES}
  COMMENT "Copying the page")
