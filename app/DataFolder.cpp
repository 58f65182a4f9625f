/*
 * Picks the folder the packaged data is read from and checks that start-up can read what it needs
 * there. FindDataFolder only probes and leaves the choice to its caller, which sets the root;
 * DataFolderProblem then checks whatever root is set, and DataFolderMessage wraps its text for the
 * player. The root held in Engine::Resources is the state they share.
 */
#include "app/DataFolder.h"

#include <SDL.h>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace App {
namespace {

// What start-up reads before it can show anything.
const char* const kStartupFiles[] = {"Scenes/PreLoader.json", "Datas/GameData.json",
                                     "Datas/LevelData.json", "Fonts/LeagueSpartan-Bold.otf"};

std::string ExecutableFolder() {
    // SDL hands over the string, so it is copied and then freed. On null the folder is "", and
    // both candidates become relative paths.
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

// "/usr/games/" gives "/usr/"; a folder with no parent gives itself.
std::string ParentFolder(const std::string& dir) {
    auto end = dir.find_last_not_of('/');
    if (end == std::string::npos) return dir;
    auto slash = dir.rfind('/', end);
    return slash == std::string::npos ? dir : dir.substr(0, slash + 1);
}

}  // namespace

std::string FindDataFolder() {
    std::string exe = ExecutableFolder();
    const std::string candidates[] = {exe + "data", ParentFolder(exe) + "share/games/beatrunner"};
    // FileExists looks under the current root, so each probe sets it and puts the old one back
    // before the result is used.
    std::string previous = Engine::Resources::DataRoot();
    for (const auto& dir : candidates) {
        Engine::Resources::SetDataRoot(dir);
        bool found = Engine::Resources::FileExists(kStartupFiles[0]);
        Engine::Resources::SetDataRoot(previous);
        if (found) return dir;
    }
    return candidates[1];
}

std::string DataFolderProblem() {
    bool any = false;
    for (const char* file : kStartupFiles) any = any || Engine::Resources::FileExists(file);
    if (!any) return "it is missing or holds none of the game's files";
    for (const char* file : kStartupFiles) {
        if (!Engine::Resources::FileExists(file)) return std::string(file) + " is missing";
        std::string error;
        auto text = Engine::Resources::ReadFile(file, &error);
        if (!text) return error;
        if (text->empty()) return std::string(file) + " is empty";
        std::string name = file;
        // Unlike parse, accept reports bad JSON without throwing. The font is checked only for
        // having bytes.
        if (name.ends_with(".json") && !nlohmann::json::accept(*text))
            return name + " is not valid JSON";
    }
    return "";
}

std::string DataFolderMessage(const std::string& folder, const std::string& problem, bool lines) {
    // A message box does not wrap its text: there it is broken into lines.
    const char* gap = lines ? "\n" : " ";
    return std::string(lines ? "The" : "the") + " game's data folder" + gap + folder + gap +
           "cannot be used: " + problem + "." + (lines ? "\n\n" : " ") +
           "Reinstall the game, or give the folder with --data DIR.";
}

}  // namespace App
