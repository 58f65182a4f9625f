#pragma once
// Where the packaged data folder is and whether it is whole enough to start from.
#include <string>

namespace App {

// The data folder beside an executable of the build tree ("<exe dir>/data"), else the
// one of an installed game ("<exe dir>/../share/games/beatrunner"); the installed one
// when neither holds the game's data.
std::string FindDataFolder();
// "" when the data folder set in Engine::Resources holds what start-up reads first, else
// which file is missing or damaged.
std::string DataFolderProblem();
// The message of a data folder that cannot be used: names the folder and what to do, on
// one line or, for a window, in short lines.
std::string DataFolderMessage(const std::string& folder, const std::string& problem,
                              bool lines = false);

}  // namespace App
