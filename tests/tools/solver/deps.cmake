target_link_libraries(${name} PRIVATE solver_lib)
# The solver is tried on the real game with a course of its own.
target_compile_definitions(${name} PRIVATE BR_SOLVER_BINARY="$<TARGET_FILE:solver>")
add_dependencies(${name} solver beatrunner br_data)
