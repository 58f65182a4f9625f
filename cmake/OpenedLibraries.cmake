# The Debian packages of the libraries engine/platform opens itself (SdlLibraries.cpp):
# the package build cannot see them in the executable, so they are read from the sonames
# the shim opens and looked up in the package database, and the two cannot drift apart.
# Sets BR_OPENED_LIBRARY_DEPENDS to "pkg (>= version), ...".
file(STRINGS ${PROJECT_SOURCE_DIR}/engine/platform/SdlLibraries.cpp soname_lines
  REGEX "Library library\\(\"[^\"]+\"\\)")
set(BR_OPENED_LIBRARY_DEPENDS "")
foreach(line ${soname_lines})
  string(REGEX REPLACE ".*Library library\\(\"([^\"]+)\"\\).*" "\\1" soname "${line}")
  find_library(lib_${soname} NAMES ${soname} NO_CACHE)
  if(NOT lib_${soname})
    message(FATAL_ERROR "${soname}, which the game opens, is not installed")
  endif()
  execute_process(COMMAND dpkg-query -S ${lib_${soname}}
    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "no Debian package holds ${lib_${soname}} (${soname})")
  endif()
  string(REGEX REPLACE "^([^:,]+).*" "\\1" package "${owner}")
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  # The upstream part of the version: a newer Debian revision or rebuild is just as good.
  string(REGEX REPLACE "^([0-9]+:)?([^-+~]+).*" "\\2" version "${version}")
  list(APPEND BR_OPENED_LIBRARY_DEPENDS "${package} (>= ${version})")
endforeach()
list(JOIN BR_OPENED_LIBRARY_DEPENDS ", " BR_OPENED_LIBRARY_DEPENDS)
