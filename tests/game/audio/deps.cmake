target_link_libraries(${name} PRIVATE mp3lame)
