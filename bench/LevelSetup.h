#pragma once
// Level 1 made ready for the benchmarks that play it in this process: its map repeated
// along x to any size in a data folder of its own, the state of a former run forgotten,
// and the level opened from start-up to its first frame of play.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

namespace BenchLevel {

namespace fs = std::filesystem;

inline fs::path Temp(const std::string& name) { return fs::temp_directory_path() / name; }

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Map_1 with its objects repeated `times` along x, one map length apart; with `limit`,
// only its first `limit` objects.
inline std::string BigMap(int times, size_t limit = 0) {
    using Json = nlohmann::ordered_json;
    Json map = Json::parse(ReadAll(fs::path(BR_PACKAGED_DATA) / "Maps/Map_1.json"));
    float length = 0;
    for (auto& c : map["children"])
        if (c.contains("position")) length = std::max(length, c["position"][0].get<float>());
    length += 20;
    Json children = Json::array();
    for (int k = 0; k < times; ++k)
        for (auto c : map["children"]) {
            if (limit && children.size() >= limit) break;
            if (c.contains("position"))
                c["position"][0] = c["position"][0].get<float>() + length * k;
            children.push_back(std::move(c));
        }
    map["children"] = std::move(children);
    return map.dump();
}

// A data folder named `name` that is the packaged one with `mapJson` as Map_1.
inline std::string DataFolder(const std::string& name, const std::string& mapJson) {
    fs::path dir = Temp(name);
    fs::remove_all(dir);
    fs::create_directories(dir / "Maps");
    fs::path data(BR_PACKAGED_DATA);
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "Maps") fs::create_symlink(e.path(), dir / e.path().filename());
    for (auto& e : fs::directory_iterator(data / "Maps"))
        if (e.path().filename() != "Map_1.json")
            fs::create_symlink(e.path(), dir / "Maps" / e.path().filename());
    std::ofstream(dir / "Maps/Map_1.json") << mapJson;
    return dir.string();
}

// Back to a world with nothing in it, reading `data`, with a fresh store in `saveDir`.
inline void ForgetTheRun(const std::string& data, const fs::path& saveDir) {
    Engine::World::Get().Reset();
    Engine::Settings::Close();
    Engine::Resources::SetDataRoot(data);
    Engine::Resources::ClearCache();
    Bontu::Config::GameLoader::ResetGameState();
    fs::remove_all(saveDir);
    Engine::Settings::Open(saveDir.string());
}

// Start-up, the main menu, then level `level` (1 for the first) until `playing()` says play
// has started (at most ten seconds of frames each); false if it never does.
template <class Playing>
bool OpenLevel(int level, Playing playing) {
    auto& world = Engine::World::Get();
    world.LoadSceneNow("PreLoader");
    bool opened = false;
    for (int f = 0; f < 600 && !opened; ++f) {
        if (Bontu::Config::GameLoader::startupDone() && world.sceneName() == "MainMenu") {
            opened = true;
            Bontu::Model::GameManager::Instance().levelData.SetLevel(level - 1);
            Bontu::Config::GameConfig::checkpoint = false;
            Bontu::Utilities::GameScenesLoader::LoadMainGame(nullptr);
        }
        world.Frame(1.0 / 60);
    }
    for (int f = 0; f < 600 && !playing(); ++f) world.Frame(1.0 / 60);
    return playing();
}

template <class Playing>
bool OpenLevelOne(Playing playing) {
    return OpenLevel(1, playing);
}

}  // namespace BenchLevel
