// What a result or a jump costs the frame that records it: the record change, its JSON
// text and the hand-over to the settings store's writer, on the calling thread.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"

namespace {

namespace fs = std::filesystem;

struct Game {
    fs::path save = fs::temp_directory_path() / "br_bench_config";
    Game() {
        fs::remove_all(save);
        Engine::Resources::SetDataRoot(BR_SHIPPED_DATA);
        Engine::Settings::Open(save.string());
        if (!Bontu::Config::GameLoader::LoadConfiguration()) std::abort();
        auto& gm = Bontu::Model::GameManager::Instance();
        gm.CheckVersion();
        gm.SetDefault();
        Engine::Log::SetEnabled(false);
    }
    ~Game() {
        Engine::Settings::Close();
        fs::remove_all(save);
    }
};

Game& TheGame() {
    static Game game;
    return game;
}

void BM_SetPointLevelAndSave(benchmark::State& state) {
    TheGame();
    auto& levels = Bontu::Model::GameManager::Instance().levelData;
    int point = 0;
    for (auto _ : state) {
        // Always a new best with more coins, so every call saves once.
        ++point;
        benchmark::DoNotOptimize(levels.SetPointLevel(point, true, point));
    }
    state.counters["writes"] = static_cast<double>(Engine::Settings::WritesCompleted());
}
BENCHMARK(BM_SetPointLevelAndSave)->Unit(benchmark::kMicrosecond);

void BM_JumpCountUp(benchmark::State& state) {
    TheGame();
    for (auto _ : state) Bontu::Config::GameConfig::JumpCountUp();
}
BENCHMARK(BM_JumpCountUp)->Unit(benchmark::kMicrosecond);

void BM_LoadConfiguration(benchmark::State& state) {
    TheGame();
    for (auto _ : state) {
        Engine::Resources::ClearCache();
        benchmark::DoNotOptimize(Bontu::Config::GameLoader::LoadConfiguration());
    }
}
BENCHMARK(BM_LoadConfiguration)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
