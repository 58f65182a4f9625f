// The online services' share of the start-up and of a frame of play, on the packaged
// data, headless: each benchmark runs with the "none" providers (arg 0) and with the
// simulated ones (arg 1), whose difference is what the services add.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/HeadlessMain.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/render/Draw.h"
#include "engine/services/Dispatcher.h"
#include "engine/services/Services.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/FireBaseManager.h"

namespace {

namespace fs = std::filesystem;
namespace S = Engine::Services;

const fs::path& SaveDir() {
    static const fs::path dir = fs::temp_directory_path() / "br_bench_services";
    return dir;
}

// A new process's state, with the providers of `simulated` and a remote file in place.
void FreshRun(bool simulated) {
    auto& world = Engine::World::Get();
    world.Reset();
    S::Reset();
    Engine::Settings::Close();
    Engine::Resources::ClearCache();
    Bontu::Config::GameLoader::ResetGameState();
    FireBaseManager::ResetForTests();
    fs::remove_all(SaveDir());
    fs::create_directories(SaveDir());
    std::ofstream(SaveDir() / S::kRemoteFile)
        << R"({"remote": {"banner_type_key": "SmartBanner", "count_open_game": 3}})";
    Engine::Settings::Open(SaveDir().string());
    S::Setup setup;
    setup.kind = simulated ? S::Kind::Simulated : S::Kind::None;
    setup.folder = SaveDir().string();
    S::Install(setup);
}

bool RunToFirstMenuFrame() {
    auto& world = Engine::World::Get();
    if (!world.LoadSceneNow("PreLoader")) return false;
    for (int frames = 0; world.sceneName() != "MainMenu"; ++frames) {
        world.Frame(1.0 / 60);
        if (!Bontu::Config::GameLoader::startupError().empty() || frames > 600) return false;
    }
    world.Frame(1.0 / 60);
    return true;
}

// From loading "PreLoader" to the first frame of the main menu.
void BM_ColdStartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun(state.range(0) != 0);
        state.ResumeTiming();
        if (!RunToFirstMenuFrame()) return state.SkipWithError("start-up failed");
    }
}
BENCHMARK(BM_ColdStartToMainMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The services' own start: the providers put in place and both managers woken (the
// consent, dependency and file requests they send), then the main thread's share of
// their completions until the banner shows.
void BM_ServicesStartOnTheMainThread(benchmark::State& state) {
    bool simulated = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshRun(false);
        state.ResumeTiming();
        S::Setup setup;
        setup.kind = simulated ? S::Kind::Simulated : S::Kind::None;
        setup.folder = SaveDir().string();
        S::Install(setup);
        auto& world = Engine::World::Get();
        world.CreateObject("FireBaseManager")->AddComponent<FireBaseManager>();
        auto* ads = world.CreateObject("AdmobManager")->AddComponent<AdmobManager>();
        // Completions are due over about a second of frames; only their running is timed.
        for (int f = 0; f < 90; ++f) {
            state.PauseTiming();
            S::Dispatcher::Get().WaitIdle();
            state.ResumeTiming();
            world.Frame(1.0 / 60);
        }
        if (simulated && !(ads->bannerView() && !ads->bannerView()->ResponseInfo().empty()))
            return state.SkipWithError("no banner");
    }
}
BENCHMARK(BM_ServicesStartOnTheMainThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the main menu, drawn and batched, with the banner on screen or not.
void BM_FrameOfMenuDrawn(benchmark::State& state) {
    FreshRun(state.range(0) != 0);
    if (!RunToFirstMenuFrame()) return state.SkipWithError("start-up failed");
    auto& world = Engine::World::Get();
    for (int f = 0; f < 120; ++f) world.Frame(1.0 / 60);
    Engine::Draw::SetEnabled(true);
    for (auto _ : state) {
        world.Frame(1.0 / 600);
        Engine::Draw::Prepare();
    }
    Engine::Draw::SetEnabled(false);
}
BENCHMARK(BM_FrameOfMenuDrawn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    return RunHeadlessBenchmarks(argc, argv, [] {
        S::Reset();
        fs::remove_all(SaveDir());
    });
}
