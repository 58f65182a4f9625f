// The vehicle modes in a level of 3,000 objects (level 1's map repeated, made here): a
// whole-game fixed step per mode, alone and in dual mode (the character and its clone),
// and a change of mode (the character destroyed and the next one made by the level
// controller). A mode whose character template is not in the data yet is skipped with a
// message. The characters are put back at the start before they reach the first spike,
// and a press is held for a quarter of every 0.8 seconds, so every mode acts on input.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/RunReport.h"
#include "bench/HeadlessMain.h"
#include "bench/LevelSetup.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterCreator.h"
#include "game/maingame/character/CharacterInput.h"
#include "game/maingame/level/LevelController.h"

namespace {

namespace fs = std::filesystem;
using Bontu::MainGame::CharacterControlBase;
using Bontu::MainGame::CharacterInput;
using Bontu::MainGame::LevelController;
using Clock = std::chrono::steady_clock;

constexpr size_t kObjects = 3000;
constexpr int kStepsPerRun = 100;  // 2 seconds: put back before the first spike
constexpr int kPressEvery = 40, kPressFor = 10;

fs::path SaveDir() { return BenchLevel::Temp("br_bench_modes_save"); }

const std::string& Data() {
    static const std::string data =
        BenchLevel::DataFolder("br_bench_modes", BenchLevel::BigMap(12, kObjects));
    return data;
}

std::string TemplateOf(int mode) {
    return "Characters/" + Bontu::MainGame::CharacterCreator::CHARACTERS_RESOURCES().at(mode);
}

bool HasTemplate(int mode) {
    return fs::exists(fs::path(BR_PACKAGED_DATA) / (TemplateOf(mode) + ".json"));
}

// The modes whose characters can be made.
std::vector<int> Modes() {
    std::vector<int> modes;
    for (auto& [mode, name] : Bontu::MainGame::CharacterCreator::CHARACTERS_RESOURCES())
        if (HasTemplate(mode)) modes.push_back(mode);
    return modes;
}

// Level 1 with the big map, in play, with the character of `mode` (and its clone).
class Level {
public:
    bool Open(int mode, bool dual) {
        report_.reset();
        BenchLevel::ForgetTheRun(Data(), SaveDir());
        Engine::Random::Seed(1);
        CharacterInput::ScriptReset();
        report_ = std::make_unique<App::RunReport>();
        if (!BenchLevel::OpenLevelOne([&] { return report_->playStarted(); })) return false;
        if (!Change(mode)) return false;
        if (dual && LevelController::mainCharacter) LevelController::mainCharacter->Clone();
        Engine::World::Get().Frame(Engine::Time::kFixedStep);  // their first step
        steps_ = 0;
        return Alive() && (!dual || LevelController::cloneCharacter);
    }

    // Destroys the character in play and makes the one of `mode` in its place.
    static bool Change(int mode) {
        auto* lc = LevelController::instance;
        if (!lc) return false;
        if (auto* old = LevelController::mainCharacter.get())
            Engine::World::Get().DestroyImmediate(old->gameObject());
        return lc->CreateCharacter(mode, false) != nullptr;
    }

    static bool Alive() {
        return LevelController::mainCharacter && !Bontu::Config::GameConfig::gameOver;
    }

    // The input of this step of the pattern, then one frame of one fixed step. Never inlined,
    // so that a profile of the benchmark shows the cost of a step and how many were taken.
    [[gnu::noinline]] void Step() {
        int phase = steps_ % kPressEvery;
        if (phase == 0) CharacterInput::ScriptPress();
        if (phase == kPressFor) CharacterInput::ScriptRelease();
        Engine::World::Get().Frame(Engine::Time::kFixedStep);
        ++steps_;
    }

    // Every kStepsPerRun steps the characters go back to the start; false when a
    // character died and the level has to be opened again.
    bool Rewind() {
        if (!Alive()) return false;
        if (steps_ % kStepsPerRun != 0) return true;
        CharacterInput::ScriptRelease();
        auto* lc = LevelController::instance;
        auto* begin = Bontu::Config::GameConfig::beginPoint.get();
        if (!lc || !lc->characterManager || !begin) return false;
        for (CharacterControlBase* c :
             {LevelController::mainCharacter.get(), LevelController::cloneCharacter.get()})
            if (c) {
                lc->characterManager->Place(c, begin->characterPos);
                c->SetYVelocity(0);
            }
        return true;
    }

    void Close() {
        report_.reset();
        Engine::World::Get().Reset();
    }

private:
    std::unique_ptr<App::RunReport> report_;
    int steps_ = 0;
};

double cubeStepUs = 0;  // the plain cube's step, measured first

void BM_ModeStep(benchmark::State& state, int mode, bool dual) {
    Level level;
    if (!level.Open(mode, dual)) return state.SkipWithError("the level does not start");
    auto& clock = Engine::Time::detail::clock();
    uint64_t steps = 0;
    double seconds = 0;
    int reopened = 0;
    for (auto _ : state) {
        uint64_t step0 = clock.fixedStepCount;
        auto t0 = Clock::now();
        level.Step();
        double dt = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(dt);
        seconds += dt;
        steps += clock.fixedStepCount - step0;
        if (!level.Rewind()) {
            ++reopened;
            if (!level.Open(mode, dual)) return state.SkipWithError("the level does not restart");
        }
    }
    double us = steps ? seconds / static_cast<double>(steps) * 1e6 : 0;
    if (mode == 0 && !dual) cubeStepUs = us;
    state.counters["us_per_step"] = us;
    if (cubeStepUs > 0) state.counters["x_cube"] = us / cubeStepUs;
    state.counters["reopened"] = reopened;
    state.counters["objects"] = static_cast<double>(Engine::World::Get().objectCount());
    level.Close();
}

// A change of mode, through the modes that can be made in turn, with the first fixed step
// of the new character (its start-up runs there).
void BM_ModeChange(benchmark::State& state) {
    const auto modes = Modes();
    Level level;
    if (!level.Open(modes.front(), false)) return state.SkipWithError("the level does not start");
    size_t next = 0;
    double change = 0;
    for (auto _ : state) {
        next = (next + 1) % modes.size();
        auto t0 = Clock::now();
        bool made = Level::Change(modes[next]);
        auto t1 = Clock::now();
        level.Step();
        auto t2 = Clock::now();
        if (!made) return state.SkipWithError("a character cannot be made");
        change += std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        if (!level.Rewind() && !level.Open(modes[next], false))
            return state.SkipWithError("the level does not restart");
    }
    state.counters["change_us"] =
        benchmark::Counter(change * 1e6 / static_cast<double>(state.iterations()));
    state.counters["modes"] = static_cast<double>(modes.size());
    level.Close();
}

// BR_BENCH_STEPS=N runs each mode step benchmark for exactly N steps, so that an instruction
// count of the run (under a profiler, where time means little) divides into steps.
int64_t FixedSteps() {
    const char* text = std::getenv("BR_BENCH_STEPS");
    return text ? std::max<int64_t>(0, std::strtoll(text, nullptr, 10)) : 0;
}

void Register() {
    const int64_t fixedSteps = FixedSteps();
    for (int dual : {0, 1})
        for (auto& [mode, name] : Bontu::MainGame::CharacterCreator::CHARACTERS_RESOURCES()) {
            if (!HasTemplate(mode)) {
                if (!dual)
                    std::fprintf(stderr, "bench_modes: mode %d skipped: no template %s yet\n", mode,
                                 TemplateOf(mode).c_str());
                continue;
            }
            std::string label = "BM_ModeStep/" + name + (dual ? "/dual" : "");
            int m = mode;
            bool d = dual != 0;
            auto* b = benchmark::RegisterBenchmark(
                label.c_str(), [m, d](benchmark::State& s) { BM_ModeStep(s, m, d); });
            b->UseManualTime()->Unit(benchmark::kMicrosecond);
            if (fixedSteps > 0) {
                b->Iterations(fixedSteps);
            } else {
                b->MinTime(1.0);
            }
        }
    benchmark::RegisterBenchmark("BM_ModeChange", BM_ModeChange)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    Register();
    return RunHeadlessBenchmarks(argc, argv, [] {
        fs::remove_all(SaveDir());
        fs::remove_all(BenchLevel::Temp("br_bench_modes"));
    });
}
