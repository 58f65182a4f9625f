// The character select: opening it from the main menu to its first drawn frame with a
// group of 104 designs (cold: its templates and skeletons not yet loaded; warm: opened
// again), and a frame of the open panel with its animated preview.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Draw.h"
#include "engine/tween/Tween.h"
#include "game/config/GameLoader.h"
#include "game/gameui/MainMenuControl.h"
#include "game/model/GameManager.h"

using namespace Engine;

namespace {

std::filesystem::path SaveDir() {
    return std::filesystem::temp_directory_path() / "br_character_select_bench";
}

// The main menu with a first group of `designs` items; nullptr when it cannot load.
Bontu::GameUI::MainMenuControl* Menu(int designs) {
    World::Get().Reset();
    Tween::KillAll();
    Resources::SetDataRoot(BR_PACKAGED_DATA);
    // Makes every call start without cached resources; the cold benchmark depends on this, as its
    // repetitions run in one process.
    Resources::ClearCache();
    // Removed before the store opens, so that nothing saved by an earlier run is read back.
    std::filesystem::remove_all(SaveDir());
    Settings::Open(SaveDir().string());
    Bontu::Model::GameManager::ResetInstance();
    if (!Bontu::Config::GameLoader::LoadConfiguration()) return nullptr;
    if (auto registry = Resources::LoadTemplate("CharacterModel")) registry->Instantiate();
    auto& gm = Bontu::Model::GameManager::Instance();
    gm.SetDefault();
    // Overrides the loaded group size. It comes after the configuration and defaults, which could
    // otherwise replace it, and before the scene, so the menu is built with this count. Index 0
    // needs at least one group in the configuration.
    gm.characterData._characters[0].length = designs;
    World::Get().LoadSceneNow("MainMenu");
    // Half a second of game time (30 frames of 1/60 s) lets the menu start before it is looked up.
    for (int i = 0; i < 30; ++i) World::Get().Frame(1.0 / 60);
    auto menus = World::Get().FindObjectsOfType<Bontu::GameUI::MainMenuControl>();
    return menus.empty() ? nullptr : menus.front();
}

void Close() {
    World::Get().Reset();
    Settings::Close();
    std::filesystem::remove_all(SaveDir());
}

void BM_CharacterSelectOpen(benchmark::State& state) {
    auto* menu = Menu(static_cast<int>(state.range(0)));
    const bool cold = state.range(1) == 1;
    if (!menu) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    // One untimed opening and closing loads what the panel needs, so even the first timed pass is
    // warm.
    if (!cold) {
        menu->SetActiveCharacterSelect(true);
        World::Get().Frame(1.0 / 60);
        menu->SetActiveCharacterSelect(false);
        World::Get().Frame(1.0 / 60);
    }
    for (auto _ : state) {
        menu->SetActiveCharacterSelect(true);
        World::Get().Frame(1.0 / 60);
        // Inside the timing, so the cost of preparing the first drawn frame counts as part of the
        // opening.
        Draw::Prepare();
        state.PauseTiming();
        // Closed with the timer stopped, and given a frame to take effect, so that the next pass
        // opens a closed panel again.
        menu->SetActiveCharacterSelect(false);
        World::Get().Frame(1.0 / 60);
        state.ResumeTiming();
    }
    // Taken after the loop, when the panel has been closed again.
    state.counters["objects"] = static_cast<double>(World::Get().objectCount());
    Close();
}
// Only the first opening after Menu() is cold, hence a single iteration. The five repetitions each
// call the function anew, which empties the cache and gives five cold samples.
BENCHMARK(BM_CharacterSelectOpen)
    ->Args({104, 1})
    ->ArgNames({"designs", "cold"})
    ->Iterations(1)
    ->Repetitions(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CharacterSelectOpen)
    ->Args({104, 0})
    ->ArgNames({"designs", "cold"})
    ->Unit(benchmark::kMillisecond);

void BM_CharacterSelectFrame(benchmark::State& state) {
    auto* menu = Menu(static_cast<int>(state.range(0)));
    if (!menu) {
        state.SkipWithError("the main menu did not load");
        return;
    }
    menu->SetActiveCharacterSelect(true);
    // One second of game time passes first, so the opening itself stays out of the frame times.
    for (int i = 0; i < 60; ++i) World::Get().Frame(1.0 / 60);
    Draw::Stats stats;
    for (auto _ : state) {
        World::Get().Frame(1.0 / 60);
        // Overwritten on each pass: the vertices counter reports the last frame, not a sum or a
        // mean.
        stats = Draw::Prepare();
    }
    state.counters["objects"] = static_cast<double>(World::Get().objectCount());
    state.counters["vertices"] = stats.vertices;
    Close();
}
BENCHMARK(BM_CharacterSelectFrame)->Arg(104)->ArgName("designs")->Unit(benchmark::kMicrosecond);

}  // namespace
