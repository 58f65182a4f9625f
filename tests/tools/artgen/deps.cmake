target_link_libraries(${name} PRIVATE artgen_lib nlohmann_json::nlohmann_json)
target_compile_definitions(${name} PRIVATE
  ARTGEN_SOURCES="${CMAKE_CURRENT_LIST_DIR}/../../../data/art"
  ARTGEN_BINARY="$<TARGET_FILE:artgen>")
add_dependencies(${name} artgen)
