target_link_libraries(${name} PRIVATE solver_lib)
