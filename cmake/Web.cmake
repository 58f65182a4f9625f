# The web build: the libraries built to WebAssembly into the prefix scripts/web-setup makes
# (static, found through their CMake package files), and the page the game becomes.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# The desktop's target name for SDL, so that every part links the same way in both builds.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2_image::SDL2_image-static
  SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static SDL2::SDL2-static)

# The toolchain's coroutines are those of <experimental/coroutine> (engine/core/Coroutine.h),
# which its compiler warns are going: the next toolchain has <coroutine>.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The data folder of a native build (the data tools run on the host).
set(BR_WEB_DATA "" CACHE PATH "The packaged data folder of a native build")
if(NOT EXISTS "${BR_WEB_DATA}/Datas/GameData.json")
  message(FATAL_ERROR "BR_WEB_DATA (${BR_WEB_DATA}) is not a packaged data folder: "
    "build the native release first")
endif()
# Sound files up to this size come with the page; larger ones (the music) are fetched
# when they are needed.
set(BR_WEB_PRELOAD_LIMIT 131072)

# Makes `target` the page: index.html, .js, .wasm and the preloaded .data in page/, with the
# fetched files under page/data/.
function(br_web_page target)
  set(page ${CMAKE_BINARY_DIR}/page)
  set(preload ${CMAKE_BINARY_DIR}/web-preload)
  set(web ${PROJECT_SOURCE_DIR}/webpage)
  add_custom_target(br_web_data
    COMMAND ${CMAKE_COMMAND} -DFROM=${BR_WEB_DATA} -DPRELOAD=${preload}
      -DFETCHED=${page}/data -DLIMIT=${BR_WEB_PRELOAD_LIMIT}
      -P ${PROJECT_SOURCE_DIR}/cmake/WebData.cmake
    COMMENT "Sorting the data into preloaded and fetched files")
  add_dependencies(${target} br_web_data)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(${target} PRIVATE
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-l idbfs.js"
    "SHELL:-s FORCE_FILESYSTEM=1"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
    # What emscripten's own SDL port adds and SDL's package file does not; read from a
    # file, as a '$' does not survive the quoting on its way to the linker.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-funcs.json"
    # The toolchain's HTML minifier fails at -O2.
    "SHELL:-s MINIFY_HTML=0"
    "SHELL:--preload-file ${preload}@/data"
    "SHELL:--shell-file ${web}/shell.html")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/shell.html)
  # The page's own script and style sit beside it.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web}/page.js ${web}/page.css ${page}/)
endfunction()
