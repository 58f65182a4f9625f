target_link_libraries(${name} PRIVATE musicgen_lib nlohmann_json::nlohmann_json)
target_compile_definitions(${name} PRIVATE
  MUSICGEN_SCORES="${CMAKE_CURRENT_LIST_DIR}/../../../data/music"
  MUSICGEN_BINARY="$<TARGET_FILE:musicgen>")
