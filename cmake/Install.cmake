# Installing the game where Debian puts games, and its Debian package (cpack -G DEB):
#   games/beatrunner                       the executable
#   share/games/beatrunner/                the packaged data (found from the executable)
#   share/applications, share/metainfo     the desktop entry and its AppStream metainfo
#   share/icons/hicolor/<S>x<S>/apps       the icon, drawn by artgen from the game's art
#   share/man/man6/beatrunner.6.gz         the manual page, made from --help
#   share/doc/beatrunner/screenshots       the metainfo's screenshots, taken by the game
set(BR_APP_ID "org.example.Beatrunner" CACHE STRING "AppStream id of the game")
set(BR_WEB_URL "https://beatrunner.example.org" CACHE STRING
  "Home page of the game; the metainfo's screenshots are published under <url>/screenshots")
set(BR_RELEASE_DATE 2026-12-24)
set(BR_ICON_SIZES 16 22 24 32 48 64 128 256 512)
# The screenshots: seconds of level 1 played by its replay.
set(BR_SCREENSHOT_SECONDS 3 7)
set(BR_DATA_DESTINATION share/games/beatrunner)

set(gen ${CMAKE_BINARY_DIR}/install)

# Icons: the first cube design of the characters' art, drawn at every size.
set(icon_files "")
foreach(size ${BR_ICON_SIZES})
  list(APPEND icon_files ${gen}/icons/${size}x${size}/apps/beatrunner.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND artgen --icon ${gen}/icons beatrunner ${PROJECT_SOURCE_DIR}/data/art/characters.art
          cube_1 ${BR_ICON_SIZES}
  DEPENDS artgen ${PROJECT_SOURCE_DIR}/data/art/characters.art
  COMMENT "Drawing the icon"
  VERBATIM)

# The manual page, compressed as Debian ships them.
add_custom_command(
  OUTPUT ${gen}/beatrunner.6.gz
  COMMAND ${CMAKE_COMMAND} -DGAME=$<TARGET_FILE:beatrunner> -DVERSION=${PROJECT_VERSION}
          -DOUT=${gen}/beatrunner.6 -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMAND gzip -n -9 -f ${gen}/beatrunner.6
  DEPENDS beatrunner ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
  COMMENT "Writing the manual page"
  VERBATIM)
add_custom_target(br_install_files ALL DEPENDS ${icon_files} ${gen}/beatrunner.6.gz)

set(BR_METAINFO_SCREENSHOTS "")
set(kind default)
foreach(s ${BR_SCREENSHOT_SECONDS})
  string(APPEND BR_METAINFO_SCREENSHOTS
    "    <screenshot type=\"${kind}\">\n"
    "      <caption>Level 1 at ${s} seconds</caption>\n"
    "      <image type=\"source\" width=\"1280\" height=\"720\">"
    "${BR_WEB_URL}/screenshots/level-1-${s}s.png</image>\n"
    "    </screenshot>\n")
  set(kind extra)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/beatrunner.desktop.in
  ${gen}/${BR_APP_ID}.desktop COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/desktop/beatrunner.metainfo.xml.in
  ${gen}/${BR_APP_ID}.metainfo.xml @ONLY)

install(TARGETS beatrunner RUNTIME DESTINATION games)
install(DIRECTORY ${BR_DATA_OUT}/ DESTINATION ${BR_DATA_DESTINATION})
install(FILES ${gen}/${BR_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${gen}/${BR_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${gen}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${gen}/beatrunner.6.gz DESTINATION share/man/man6)
install(FILES ${PROJECT_SOURCE_DIR}/COPYRIGHT DESTINATION share/doc/beatrunner RENAME copyright)

# The screenshots are taken when installing, by the installed game from its installed
# data, so a build does not spend the time and the pictures show what is shipped.
set(shot_args "")
foreach(s ${BR_SCREENSHOT_SECONDS})
  string(APPEND shot_args " --screenshot \${shots}/level-1-${s}s.png@${s}")
endforeach()
list(GET BR_SCREENSHOT_SECONDS -1 last_shot)
install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(shots \"\${root}/share/doc/beatrunner/screenshots\")
  file(MAKE_DIRECTORY \${shots})
  file(REMOVE_RECURSE \${shots}/.save)
  separate_arguments(shot_args UNIX_COMMAND \"${shot_args}\")
  execute_process(COMMAND \${root}/games/beatrunner --headless --level 1 --autoplay
      --seconds ${last_shot}.1 --save-dir \${shots}/.save \${shot_args}
    RESULT_VARIABLE status OUTPUT_QUIET)
  file(REMOVE_RECURSE \${shots}/.save)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"the installed game could not take its screenshots (\${status})\")
  endif()
  message(STATUS \"Screenshots: \${shots}\")
")

set(CPACK_PACKAGE_NAME beatrunner)
set(CPACK_PACKAGE_VENDOR "The Beatrunner developers")
set(CPACK_PACKAGE_CONTACT "The Beatrunner developers <beatrunner@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm platformer: run, jump and fly to the music")
set(CPACK_PACKAGE_DESCRIPTION
  "The runner moves on by itself through levels built to their music; one button makes it\njump, fly or flip in time with the beat.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BR_WEB_URL})
# Linked libraries come from dpkg-shlibdeps; the ones opened later are added by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(${CMAKE_CURRENT_LIST_DIR}/OpenedLibraries.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${BR_OPENED_LIBRARY_DEPENDS}")
include(CPack)
