target_link_libraries(${name} PRIVATE br_app)
