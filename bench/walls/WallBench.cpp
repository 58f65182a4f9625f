// What the transition walls cost in play: level 1 played by its replay with transition
// triggers along it switching through every mode, its map as shipped (about 300
// objects) and repeated to 3,000 objects. Only the objects near the camera come and go,
// so both sizes should cost the same per fixed step; x_small is the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "app/RunReport.h"
#include "bench/HeadlessMain.h"
#include "bench/LevelSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/level/ObjControl.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlaySteps = 3400;  // level 1 ends a little after this
constexpr float kTriggerEvery = 30, kTriggersUntil = 720;

// Level 1's map (repeated to `objects` when more), with a transition trigger every
// kTriggerEvery units over the part the replay plays, the modes in turn.
std::string MapWithTransitions(size_t objects) {
    using Json = nlohmann::ordered_json;
    Json map = Json::parse(objects > 300 ? BenchLevel::BigMap(12, objects) : BenchLevel::BigMap(1));
    int mode = 1;
    for (float x = 20; x < kTriggersUntil; x += kTriggerEvery, mode = (mode + 1) % 12)
        map["children"].push_back(
            {{"template", "Blocks/Triggers/TransitionTrigger"},
             {"position", {x, 6}},
             {"components", Json::array({{{"type", "TransitionTrigger"}, {"mode", mode}}})}});
    return map.dump();
}

double smallStepUs = 0;

void BM_WallsGameStep(benchmark::State& state) {
    const auto objects = static_cast<size_t>(state.range(0));
    const std::string name = "br_bench_walls_" + std::to_string(objects);
    const std::string data = BenchLevel::DataFolder(name, MapWithTransitions(objects));
    const fs::path save = BenchLevel::Temp("br_bench_walls_save");
    BenchLevel::ForgetTheRun(data, save);
    auto replay = Engine::Resources::LoadText("Replays/level_1");
    std::vector<App::InputEvent> events;
    if (!replay || !App::ParseInputScript(*replay, "Replays/level_1", events, nullptr))
        return state.SkipWithError("no replay");
    auto& clock = Engine::Time::detail::clock();
    auto& world = Engine::World::Get();
    double seconds = 0;
    int64_t steps = 0;
    size_t walls = 0;
    bool alive = true;  // the replay played its part without a death
    for (auto _ : state) {
        BenchLevel::ForgetTheRun(data, save);
        Engine::Random::Seed(1);
        auto report = std::make_unique<App::RunReport>();
        App::InputPlayer player(events);
        if (!BenchLevel::OpenLevelOne([&] { return report->playStarted(); }))
            return state.SkipWithError("the level does not start");
        world.Frame(1.0 / 60);
        walls = world.FindObjectsOfType<Bontu::MainGame::ObjControl>(true).size();
        const double start = report->playStart();
        const uint64_t step0 = clock.fixedStepCount;
        auto t0 = std::chrono::steady_clock::now();
        while (clock.fixedStepCount - step0 < kPlaySteps && !report->visit().completed) {
            player.Advance(
                Engine::Time::time() + 1.0 / 60 - start, [start](const App::InputEvent& e) {
                    Engine::Input::InjectKeyAt(Engine::Input::Key::Space, e.down, start + e.time);
                });
            world.Frame(1.0 / 60);
        }
        double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        seconds += dt;
        steps += static_cast<int64_t>(clock.fixedStepCount - step0);
        alive = alive && report->visit().deaths == 0;
        state.SetIterationTime(dt);
        report.reset();
    }
    double us = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0;
    if (objects <= 300) smallStepUs = us;
    state.counters["us_per_step"] = us;
    if (smallStepUs > 0) state.counters["x_small"] = us / smallStepUs;
    state.counters["walls"] = static_cast<double>(walls);
    state.counters["alive"] = alive ? 1 : 0;
    world.Reset();
}
BENCHMARK(BM_WallsGameStep)
    ->Arg(300)
    ->Arg(3000)
    ->ArgName("objects")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    return RunHeadlessBenchmarks(argc, argv, [] {
        for (const char* n : {"br_bench_walls_300", "br_bench_walls_3000", "br_bench_walls_save"})
            fs::remove_all(BenchLevel::Temp(n));
    });
}
