target_link_libraries(${name} PRIVATE levelc_lib)
target_compile_definitions(${name} PRIVATE
  LEVELC_BINARY="$<TARGET_FILE:levelc>"
  LEVELC_SOURCES="${CMAKE_CURRENT_LIST_DIR}/../../../data")
