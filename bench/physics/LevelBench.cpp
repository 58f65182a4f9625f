// Level 1 as the game runs it, at its own size and at 10 and 50 times its size (the map
// repeated along x, made here), and every shipped level whole: a whole-game fixed step
// while the replay plays it (camera, moving ground, character, HUD), and the load plus
// unload of the map.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/InputScript.h"
#include "app/RunReport.h"
#include "bench/HeadlessMain.h"
#include "bench/LevelSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/level/LevelController.h"

namespace {

namespace fs = std::filesystem;
using BenchLevel::BigMap;
using BenchLevel::Temp;

// Steps of play measured: level 1 ends a little after this, so every size plays the
// same part of the same level.
constexpr int kPlaySteps = 3400;

// A data folder that is the packaged one with a bigger Map_1.
std::string DataFolder(int times) {
    if (times == 1) return BR_PACKAGED_DATA;
    return BenchLevel::DataFolder("br_bench_level_x" + std::to_string(times), BigMap(times));
}

void ForgetTheRun(const std::string& data) {
    BenchLevel::ForgetTheRun(data, Temp("br_bench_level_save"));
}

// Frames of play until `maxSteps` fixed steps have run or the level is complete.
__attribute__((noinline)) void Play(App::InputPlayer& player, const App::RunReport& report,
                                    uint64_t step0, uint64_t maxSteps) {
    auto& world = Engine::World::Get();
    auto& clock = Engine::Time::detail::clock();
    double start = report.playStart();
    while (clock.fixedStepCount - step0 < maxSteps) {
        player.Advance(Engine::Time::time() + 1.0 / 60 - start, [start](const App::InputEvent& e) {
            Engine::Input::InjectKeyAt(Engine::Input::Key::Space, e.down, start + e.time);
        });
        world.Frame(1.0 / 60);
        if (report.visit().completed) break;
    }
}

// Whole-game fixed steps of level `level` from `data` played by its shipped replay, timed
// from the first frame of play (the start-up and level load before it are not timed), for
// at most `maxSteps` steps.
void TimePlay(benchmark::State& state, const std::string& data, int level, uint64_t maxSteps,
              bool wholeLevel = false) {
    ForgetTheRun(data);
    const std::string name = "Replays/level_" + std::to_string(level);
    auto replay = Engine::Resources::LoadText(name);
    std::vector<App::InputEvent> events;
    if (!replay || !App::ParseInputScript(*replay, name, events, nullptr))
        return state.SkipWithError("no replay");
    auto& clock = Engine::Time::detail::clock();
    double seconds = 0;
    int64_t steps = 0;
    bool completed = true;
    for (auto _ : state) {
        ForgetTheRun(data);
        Engine::Random::Seed(1);
        auto report = std::make_unique<App::RunReport>();
        App::InputPlayer player(events);
        auto& world = Engine::World::Get();
        BenchLevel::OpenLevel(level, [&] { return report->playStarted(); });
        world.Frame(1.0 / 60);  // the first frame of play
        uint64_t step0 = clock.fixedStepCount;
        auto t0 = std::chrono::steady_clock::now();
        if (report->playStarted()) Play(player, *report, step0, maxSteps);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += took;
        steps += static_cast<int64_t>(clock.fixedStepCount - step0);
        completed = completed && report->visit().completed;
        report.reset();
        state.SetIterationTime(took);
        if (!Bontu::MainGame::LevelController::mainCharacter ||
            !Bontu::MainGame::LevelController::mainCharacter->gameObject())
            return state.SkipWithError("no character in play");
    }
    if (wholeLevel && !completed) return state.SkipWithError("the replay did not complete it");
    double perStep = steps > 0 ? seconds / static_cast<double>(steps) : 0;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["realtime_x"] = perStep > 0 ? Engine::Time::kFixedStep / perStep : 0;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
    state.counters["objects"] = static_cast<double>(Engine::World::Get().objectCount());
    Engine::World::Get().Reset();
}

void BM_LevelOneGameStep(benchmark::State& state) {
    TimePlay(state, DataFolder(static_cast<int>(state.range(0))), 1, kPlaySteps);
}
BENCHMARK(BM_LevelOneGameStep)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->ArgName("size")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Every shipped level played whole by its replay, fed here by key events at the replay's
// times; run one level at a time (--benchmark_filter=.../level:N/), as a level whose
// replay this harness does not complete is reported and can leave its state to the next.
void BM_ShippedLevelStep(benchmark::State& state) {
    // Ten minutes of play at most: a replay that no longer completes its level would
    // otherwise retry for ever.
    TimePlay(state, BR_PACKAGED_DATA, static_cast<int>(state.range(0)), 30000, true);
}
BENCHMARK(BM_ShippedLevelStep)
    ->DenseRange(1, 21)
    ->ArgName("level")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5);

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
