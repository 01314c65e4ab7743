# The game finds its data files beside the program (see defaultAssetsDir): a
# build folder links them in as <build>/assets, an install puts them in
# <prefix>/share/velmarsh/assets next to <prefix>/bin/velmarsh.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets SYMBOLIC)

install(TARGETS velmarsh RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION share/velmarsh/assets)
