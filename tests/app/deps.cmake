target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app/InputScript.cpp ${PROJECT_SOURCE_DIR}/app/Options.cpp)
