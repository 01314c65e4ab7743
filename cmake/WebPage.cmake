# The browser build's program: velmarsh.{js,wasm,worker.js} with the game's data
# packed beside them (velmarsh.data), and our own page (web/) that starts it.
set(VELMARSH_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
target_link_options(velmarsh PRIVATE
  -sUSE_SDL=0
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  # The game's worker threads (the analytics writer and its readiness check) come from a pool
  # started with the page, so that making one never waits for the browser.
  -sPTHREAD_POOL_SIZE=8
  -sINITIAL_MEMORY=768MB
  -sTOTAL_STACK=16MB
  -sENVIRONMENT=web,worker
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,UTF8ToString,allocateUTF8,addRunDependency,removeRunDependency
  # SDL's sound starts once the player first touches, clicks or types (browsers' rule), through emscripten's own helper.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall"
  -lidbfs.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${VELMARSH_WEB_FONT}@${VELMARSH_WEB_FONT}")
set_property(TARGET velmarsh APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/assets)

file(GLOB VELMARSH_PAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/page/*)
add_custom_target(velmarsh_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VELMARSH_PAGE_FILES} ${PROJECT_BINARY_DIR}
  DEPENDS ${VELMARSH_PAGE_FILES}
  COMMENT "Copying the page")
