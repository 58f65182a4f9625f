// Start-up inside one process: from loading "PreLoader" to the first frame of the main
// menu, with the six start-up clips fetched and decoded, on the packaged data. Run
// headless (dummy video and audio drivers, no drawing), as the executable runs headless.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/InputScript.h"
#include "app/RunReport.h"
#include "bench/HeadlessMain.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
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

const fs::path& SaveDir() {
    static const fs::path dir = fs::temp_directory_path() / "br_bench_startup";
    return dir;
}

// Everything a new process would not have: objects, cached templates, game state.
void ForgetTheRun(bool keepSave) {
    Engine::World::Get().Reset();
    Engine::Settings::Close();
    Engine::Resources::ClearCache();
    Bontu::Config::GameLoader::ResetGameState();
    if (!keepSave) fs::remove_all(SaveDir());
    Engine::Settings::Open(SaveDir().string());
}

// Frames until the main menu has run its first frame; -1 when start-up failed.
int RunToFirstMenuFrame() {
    auto& world = Engine::World::Get();
    if (!world.LoadSceneNow("PreLoader")) return -1;
    int frames = 0;
    while (world.sceneName() != "MainMenu") {
        world.Frame(1.0 / 60);
        ++frames;
        if (!Bontu::Config::GameLoader::startupError().empty() || frames > 600) return -1;
    }
    world.Frame(1.0 / 60);
    return frames + 1;
}

void StartUp(benchmark::State& state, bool keepSave) {
    ForgetTheRun(false);
    if (keepSave && RunToFirstMenuFrame() < 0) {
        state.SkipWithError(Bontu::Config::GameLoader::startupError().c_str());
        return;
    }
    int frames = 0;
    size_t heap = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetTheRun(keepSave);
        state.ResumeTiming();
        frames = RunToFirstMenuFrame();
        if (frames < 0) {
            state.SkipWithError("start-up failed");
            return;
        }
        state.PauseTiming();
        heap = mallinfo2().uordblks;
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["heap_MB"] = static_cast<double>(heap) / (1024.0 * 1024.0);
}

// A first start: an empty save folder, all five records built and written.
void BM_ColdStartToMainMenu(benchmark::State& state) { StartUp(state, false); }
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A later start: the records are read back and nothing is rebuilt.
void BM_SecondStartToMainMenu(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_SecondStartToMainMenu)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From the main menu: opens "MainGame" with level `level` (1 for the first) and runs until
// its first frame.
bool OpenLevel(int level = 1) {
    auto& world = Engine::World::Get();
    Bontu::Model::GameManager::Instance().levelData.SetLevel(level - 1);
    Bontu::Config::GameConfig::checkpoint = false;
    if (!world.LoadSceneNow("MainGame")) return false;
    world.Frame(1.0 / 60);
    return Bontu::MainGame::LevelController::instance != nullptr;
}

// Every level that has a map, each to its first frame, its files read and parsed as on
// the first time in a session.
void BM_LoadMainGameToFirstFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ForgetTheRun(false);
    if (!Engine::Resources::FileExists("Maps/Map_" + std::to_string(level) + ".json"))
        return state.SkipWithError("no map");
    if (RunToFirstMenuFrame() < 0) return state.SkipWithError("start-up failed");
    for (auto _ : state) {
        if (!OpenLevel(level)) return state.SkipWithError("the level did not load");
        state.PauseTiming();
        Engine::World::Get().LoadSceneNow("MainMenu");
        // As the first time in a session: the map and the level's templates read anew.
        Engine::Resources::ClearCache();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadMainGameToFirstFrame)
    ->DenseRange(1, 21)
    ->ArgName("level")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

// The whole of level 1 played by its replay, drawing off; reports game seconds per
// real second.
void BM_PlayLevelOneByItsReplay(benchmark::State& state) {
    auto replay = Engine::Resources::LoadText("Replays/level_1");
    std::vector<App::InputEvent> events;
    if (!replay || !App::ParseInputScript(*replay, "Replays/level_1", events, nullptr))
        return state.SkipWithError("no replay");
    double gameSeconds = 0;
    bool completed = false;
    for (auto _ : state) {
        state.PauseTiming();
        ForgetTheRun(false);
        Engine::Random::Seed(1);
        auto report = std::make_unique<App::RunReport>();
        App::InputPlayer player(events);
        state.ResumeTiming();
        // The executable's path: the level opens before the menu's first frame.
        auto& world = Engine::World::Get();
        world.LoadSceneNow("PreLoader");
        bool opened = false;
        double t0 = 0;
        for (int f = 0; f < 60 * 120; ++f) {
            if (!opened && Bontu::Config::GameLoader::startupDone() &&
                world.sceneName() == "MainMenu") {
                opened = true;
                Bontu::Model::GameManager::Instance().levelData.SetLevel(0);
                Bontu::Config::GameConfig::checkpoint = false;
                Bontu::Utilities::GameScenesLoader::LoadMainGame(nullptr);
                t0 = Engine::Time::time();
            }
            if (report->playStarted()) {
                double start = report->playStart();
                player.Advance(Engine::Time::time() + 1.0 / 60 - start,
                               [start](const App::InputEvent& e) {
                                   Engine::Input::InjectKeyAt(Engine::Input::Key::Space, e.down,
                                                              start + e.time);
                               });
            }
            world.Frame(1.0 / 60);
            const auto& visit = report->visit();
            if (report->playStarted() && (visit.completed || visit.attemptOver)) {
                completed = visit.completed;
                break;
            }
        }
        gameSeconds = Engine::Time::time() - (report->playStarted() ? report->playStart() : t0);
        state.PauseTiming();
        report.reset();
        state.ResumeTiming();
    }
    if (!completed) state.SkipWithError("the replay did not complete level 1");
    state.counters["game_s"] = gameSeconds;
    state.counters["x_real_time"] = benchmark::Counter(
        gameSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayLevelOneByItsReplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One frame of play with drawing on (1280 x 720): the world and interface submitted,
// sorted and batched; then the same with the software rasteriser of headless runs.
void FrameOfPlay(benchmark::State& state, bool rasterise) {
    ForgetTheRun(false);
    RunToFirstMenuFrame();
    OpenLevel();
    auto& world = Engine::World::Get();
    for (int f = 0; f < 90; ++f) world.Frame(1.0 / 60);  // into the level, before the first spike
    Engine::Draw::SetEnabled(true);
    for (auto _ : state) {
        world.Frame(1.0 / 600);  // a short frame: the scene barely moves between iterations
        Engine::Draw::Prepare();
        if (rasterise) Engine::Platform::Present();
    }
    Engine::Draw::SetEnabled(false);
}
void BM_FrameOfPlayDrawn(benchmark::State& state) { FrameOfPlay(state, false); }
BENCHMARK(BM_FrameOfPlayDrawn)->Unit(benchmark::kMicrosecond);
void BM_FrameOfPlayDrawnAndRasterisedInSoftware(benchmark::State& state) {
    FrameOfPlay(state, true);
}
BENCHMARK(BM_FrameOfPlayDrawnAndRasterisedInSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    return RunHeadlessBenchmarks(argc, argv, [] { fs::remove_all(SaveDir()); });
}
