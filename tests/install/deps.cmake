# The tests install the build (game, data, icons, manual page) and package it.
add_dependencies(${name} beatrunner br_data br_install_files)
string(REPLACE ";" " " icon_sizes "${BR_ICON_SIZES}")
target_compile_definitions(${name} PRIVATE BR_APP_ID="${BR_APP_ID}"
  BR_ICON_SIZES="${icon_sizes}" BR_CPACK_CONFIG="${CMAKE_BINARY_DIR}/CPackConfig.cmake")
