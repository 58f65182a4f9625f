// Level 1 as the game runs it, at its own size and at 10 and 50 times its size (the map
// repeated along x, made here): a whole-game fixed step while the replay plays it
// (camera, moving ground, character, HUD), and the load plus unload of the map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/InputScript.h"
#include "app/RunReport.h"
#include "bench/HeadlessMain.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/maingame/level/LevelController.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Steps of play measured: level 1 ends a little after this, so every size plays the
// same part of the same level.
constexpr int kPlaySteps = 3400;

fs::path Temp(const std::string& name) { return fs::temp_directory_path() / name; }

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Map_1 with its objects repeated `times` along x, one map length apart, started in
// vehicle mode `mode` (the level's own when negative).
std::string BigMap(int times, int mode = -1) {
    Json map = Json::parse(ReadAll(fs::path(BR_PACKAGED_DATA) / "Maps/Map_1.json"));
    float length = 0;
    for (auto& c : map["children"])
        if (c.contains("position")) length = std::max(length, c["position"][0].get<float>());
    length += 20;
    Json children = Json::array();
    for (int k = 0; k < times; ++k)
        for (auto c : map["children"]) {
            if (c.contains("position"))
                c["position"][0] = c["position"][0].get<float>() + length * k;
            children.push_back(std::move(c));
        }
    map["children"] = std::move(children);
    if (mode >= 0) map["components"] = Json::array({{{"type", "LevelStartMode"}, {"mode", mode}}});
    return map.dump();
}

// A data folder that is the packaged one with a bigger Map_1.
std::string DataFolder(int times, int mode = -1) {
    if (times == 1 && mode < 0) return BR_PACKAGED_DATA;
    fs::path dir = Temp("br_bench_level_x" + std::to_string(times) + "_m" + std::to_string(mode));
    fs::remove_all(dir);
    fs::create_directories(dir / "Maps");
    fs::path data(BR_PACKAGED_DATA);
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "Maps") fs::create_symlink(e.path(), dir / e.path().filename());
    for (auto& e : fs::directory_iterator(data / "Maps"))
        if (e.path().filename() != "Map_1.json")
            fs::create_symlink(e.path(), dir / "Maps" / e.path().filename());
    std::ofstream(dir / "Maps/Map_1.json") << BigMap(times, mode);
    return dir.string();
}

void ForgetTheRun(const std::string& data) {
    Engine::World::Get().Reset();
    Engine::Settings::Close();
    Engine::Resources::SetDataRoot(data);
    Engine::Resources::ClearCache();
    Bontu::Config::GameLoader::ResetGameState();
    fs::remove_all(Temp("br_bench_level_save"));
    Engine::Settings::Open(Temp("br_bench_level_save").string());
}

// Frames of play until kPlaySteps fixed steps have run or the level is complete.
__attribute__((noinline)) void Play(App::InputPlayer& player, const App::RunReport& report,
                                    uint64_t step0) {
    auto& world = Engine::World::Get();
    auto& clock = Engine::Time::detail::clock();
    double start = report.playStart();
    while (clock.fixedStepCount - step0 < kPlaySteps) {
        player.Advance(Engine::Time::time() + 1.0 / 60 - start, [start](const App::InputEvent& e) {
            Engine::Input::InjectKeyAt(Engine::Input::Key::Space, e.down, start + e.time);
        });
        world.Frame(1.0 / 60);
        if (report.visit().completed) break;
    }
}

// Whole-game fixed steps of level 1 played by its replay, timed from the first frame of
// play; the start-up and level load before it are not timed. A mode of 0 or more starts
// the run in that vehicle mode (the cube's replay then meets deaths and respawns as they
// come).
void LevelOneGameSteps(benchmark::State& state, int times, int mode) {
    std::string data = DataFolder(times, mode);
    ForgetTheRun(data);
    auto replay = Engine::Resources::LoadText("Replays/level_1");
    std::vector<App::InputEvent> events;
    if (!replay || !App::ParseInputScript(*replay, "Replays/level_1", events, nullptr))
        return state.SkipWithError("no replay");
    auto& clock = Engine::Time::detail::clock();
    double seconds = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        ForgetTheRun(data);
        Engine::Random::Seed(1);
        auto report = std::make_unique<App::RunReport>();
        App::InputPlayer player(events);
        auto& world = Engine::World::Get();
        world.LoadSceneNow("PreLoader");
        bool opened = false;
        for (int f = 0; f < 600 && !opened; ++f) {
            if (Bontu::Config::GameLoader::startupDone() && world.sceneName() == "MainMenu") {
                opened = true;
                Bontu::Model::GameManager::Instance().levelData.SetLevel(0);
                Bontu::Config::GameConfig::checkpoint = false;
                Bontu::Utilities::GameScenesLoader::LoadMainGame(nullptr);
            }
            world.Frame(1.0 / 60);
        }
        for (int f = 0; f < 600 && !report->playStarted(); ++f) world.Frame(1.0 / 60);
        world.Frame(1.0 / 60);  // the first frame of play
        uint64_t step0 = clock.fixedStepCount;
        auto t0 = std::chrono::steady_clock::now();
        if (report->playStarted()) Play(player, *report, step0);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        steps += static_cast<int64_t>(clock.fixedStepCount - step0);
        report.reset();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        if (!Bontu::MainGame::LevelController::mainCharacter ||
            !Bontu::MainGame::LevelController::mainCharacter->gameObject())
            return state.SkipWithError("no character in play");
    }
    double perStep = steps > 0 ? seconds / static_cast<double>(steps) : 0;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["realtime_x"] = perStep > 0 ? Engine::Time::kFixedStep / perStep : 0;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(Engine::World::Get().objectCount());
    Engine::World::Get().Reset();
}
void BM_LevelOneGameStep(benchmark::State& state) {
    LevelOneGameSteps(state, static_cast<int>(state.range(0)), -1);
}
BENCHMARK(BM_LevelOneGameStep)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->ArgName("size")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
// The same steps in each vehicle mode, the cube's included, with about 3,000 objects.
void BM_ModeGameStep(benchmark::State& state) {
    LevelOneGameSteps(state, 10, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ModeGameStep)
    ->DenseRange(0, 6)
    ->ArgName("mode")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The map instantiated and made ready for its first step, then destroyed with what the
// physics layer built for it.
void BM_LevelLoadUnload(benchmark::State& state) {
    int times = static_cast<int>(state.range(0));
    ForgetTheRun(BR_PACKAGED_DATA);
    std::string error;
    auto map = Engine::Template::Parse(BigMap(times), "Maps/Map_1", &error);
    if (!map) return state.SkipWithError(error.c_str());
    size_t objects = 0;
    for (auto _ : state) {
        auto& world = Engine::World::Get();
        Engine::GameObject* root = map->Instantiate();
        Engine::Physics2D::Simulate(Engine::Time::kFixedStep);
        objects = world.objectCount();
        world.DestroyImmediate(root);
        Engine::Physics2D::Simulate(Engine::Time::kFixedStep);
    }
    state.counters["objects"] = static_cast<double>(objects);
    Engine::World::Get().Reset();
}
BENCHMARK(BM_LevelLoadUnload)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->ArgName("size")
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunHeadlessBenchmarks(argc, argv, [] { fs::remove_all(Temp("br_bench_level_save")); });
}
