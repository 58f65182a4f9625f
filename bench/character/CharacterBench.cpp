// A mode change: the character of one vehicle mode made from its template, started (its
// body's particles and probes come then), and destroyed, in a world with a floor.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/HeadlessMain.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterCreator.h"

namespace {

namespace fs = std::filesystem;
using Bontu::Config::GameConfig;

fs::path SaveDir() { return fs::temp_directory_path() / "br_bench_character_save"; }

// Replaces the global movement data with a fresh object and fills it from JSON. False means the
// text is missing or did not parse, and the benchmark then skips the mode.
bool LoadMovementData() {
    auto text = Engine::Resources::LoadText("Datas/CharacterData");
    if (!text) return false;
    GameConfig::characterGroupData = std::make_shared<Bontu::Model::CharacterDataConfig>();
    return Engine::Json::FromJson(*text, *GameConfig::characterGroupData, nullptr,
                                  "Datas/CharacterData");
}

void BM_CreateStartDestroyCharacter(benchmark::State& state) {
    int mode = static_cast<int>(state.range(0));
    // The benchmark library may call this function several times per mode to settle on an
    // iteration count, so each call sets up the world, data root, settings and movement data
    // again.
    Engine::World::Get().Reset();
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    Engine::Settings::Open(SaveDir().string());
    if (!LoadMovementData()) return state.SkipWithError("no movement data");
    auto& world = Engine::World::Get();
    size_t objects = 0;
    for (auto _ : state) {
        auto* c = Bontu::MainGame::CharacterCreator::CreateCharacter(GameConfig::FindGroup(mode));
        if (!c) return state.SkipWithError("no template for this mode");
        world.Frame(Engine::Time::kFixedStep);
        // Counted while the character still exists, so the counter includes its objects; after the
        // removal below it would not.
        objects = world.objectCount();
        world.Destroy(c->gameObject());
        // This frame is inside the timed loop, so the work it does after the removal is counted
        // too.
        world.Frame(Engine::Time::kFixedStep);
    }
    state.counters["objects"] = static_cast<double>(objects);
    world.Reset();
    // These hold global state apart from the world, so they are cleared separately before the next
    // mode.
    Bontu::Config::EventsConfig::ClearAll();
    GameConfig::ResetAll();
}
// Both ends are included: seven runs, for modes 0 to 6.
BENCHMARK(BM_CreateStartDestroyCharacter)
    ->DenseRange(0, 6)
    ->ArgName("mode")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunHeadlessBenchmarks(argc, argv, [] { fs::remove_all(SaveDir()); });
}
