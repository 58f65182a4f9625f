# Writes the section 6 manual page of the game from its --help text.
#   cmake -DGAME=<beatrunner> -DVERSION=<x.y.z> -DOUT=<beatrunner.6> -P ManPage.cmake
execute_process(COMMAND ${GAME} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${GAME} --help failed")
endif()
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
# Characters that CMake lists treat specially stand in place until the page is written.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REPLACE "[" "<open>" help "${help}")
string(REPLACE "]" "<close>" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
foreach(line ${lines})
  if(line MATCHES "^  (\\\\-[^ ].*[^ ])   +(.*)$")
    # "  --option ARG     what it does": a new entry.
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n${CMAKE_MATCH_2}\n")
  elseif(line MATCHES "^  (\\\\-.*)$")
    string(APPEND options ".TP\n.B ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^ +(.*)$")
    string(APPEND options "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" options "${options}")
string(REPLACE "<open>" "[" options "${options}")
string(REPLACE "<close>" "]" options "${options}")
file(WRITE ${OUT} ".TH BEATRUNNER 6 \"\" \"beatrunner ${VERSION}\" \"Games\"
.SH NAME
beatrunner \\- rhythm platformer: run, jump and fly through levels timed to music
.SH SYNOPSIS
.B beatrunner
[\\fIoptions\\fR]
.SH DESCRIPTION
The runner moves on by itself; one action input (Space, the mouse button or a touch)
makes it jump, fly or flip in time with the music. Without options the game opens its
window at the main menu.
.SH OPTIONS
${options}.SH EXIT STATUS
0 for a run that ended as asked, 1 when no window can be opened, 2 for bad arguments,
3 for a data error (a missing or damaged data folder among them).
.SH FILES
.TP
.I /usr/share/games/beatrunner
the game's data (beside an installed game, \\fI../share/games/beatrunner\\fR from the
executable's folder)
.TP
.I ~/.local/share/Bontu/Beatrunner
saved progress and settings (SDL's preference folder of the game)
")
