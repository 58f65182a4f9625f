// What the interface costs a frame: the same frame without it, with the HUD playing
// (progress, time, keys), with the HUD and its end panel open, and the main menu with its
// demo character running, alone and with the settings panel open; each frame laid out,
// tweened, batched and drawn on the offscreen target.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/config/GameLoader.h"
#include "game/gameui/MainGameControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/model/GameManager.h"

using namespace Engine;

namespace {

enum class Setup { Empty, Hud, HudWithPanel };

std::filesystem::path SaveDir() {
    return std::filesystem::temp_directory_path() / "br_gameui_bench";
}

void Prepare(Setup setup) {
    World::Get().Reset();
    Tween::KillAll();
    Resources::SetDataRoot(BR_PACKAGED_DATA);
    std::filesystem::remove_all(SaveDir());
    Settings::Open(SaveDir().string());
    Bontu::Model::GameManager::ResetInstance();
    auto& levels = Bontu::Model::GameManager::Instance().levelData;
    levels.leveldatas.resize(1);
    levels.leveldatas[0].name = "First Pulse";
    Bontu::Model::GameManager::Instance().settingData.progressBar = true;
    // A stand-in for the scene the interface draws over.
    World::Get().CreateObject("Scene");
    if (setup == Setup::Empty) return;
    auto hud = Resources::LoadTemplate("UI/GameHUD");
    auto* obj = hud ? hud->Instantiate() : nullptr;
    if (setup == Setup::HudWithPanel && obj)
        if (auto* control = obj->GetComponent<Bontu::GameUI::MainGameControl>())
            control->ShowEndGameEvent(true);
}

void BM_GameFrame(benchmark::State& state) {
    Prepare(static_cast<Setup>(state.range(0)));
    for (int i = 0; i < 120; ++i) World::Get().Frame(1.0 / 60);  // panels settle
    Draw::Stats stats;
    for (auto _ : state) {
        World::Get().Frame(1.0 / 60);
        stats = Draw::Prepare();
    }
    state.counters["objects"] = static_cast<double>(World::Get().objectCount());
    state.counters["vertices"] = stats.vertices;
    World::Get().Reset();
    Settings::Close();
    std::filesystem::remove_all(SaveDir());
}
BENCHMARK(BM_GameFrame)
    ->Arg(static_cast<int>(Setup::Empty))
    ->Arg(static_cast<int>(Setup::Hud))
    ->Arg(static_cast<int>(Setup::HudWithPanel))
    ->ArgName("setup")
    ->Unit(benchmark::kMicrosecond);

// The main menu scene with the configuration loaded; arg 1 opens the settings panel.
void BM_MainMenuFrame(benchmark::State& state) {
    World::Get().Reset();
    Tween::KillAll();
    Resources::SetDataRoot(BR_PACKAGED_DATA);
    std::filesystem::remove_all(SaveDir());
    Settings::Open(SaveDir().string());
    Bontu::Model::GameManager::ResetInstance();
    if (!Bontu::Config::GameLoader::LoadConfiguration()) {
        state.SkipWithError("configuration did not load");
        return;
    }
    if (auto registry = Resources::LoadTemplate("CharacterModel")) registry->Instantiate();
    Bontu::Model::GameManager::Instance().SetDefault();
    World::Get().LoadSceneNow("MainMenu");
    for (int i = 0; i < 30; ++i) World::Get().Frame(1.0 / 60);
    if (state.range(0) == 1)
        for (auto* menu : World::Get().FindObjectsOfType<Bontu::GameUI::MainMenuControl>())
            menu->SetActiveSetingControl(true);
    for (int i = 0; i < 90; ++i) World::Get().Frame(1.0 / 60);  // the panel settles
    Draw::Stats stats;
    for (auto _ : state) {
        World::Get().Frame(1.0 / 60);
        stats = Draw::Prepare();
    }
    state.counters["objects"] = static_cast<double>(World::Get().objectCount());
    state.counters["vertices"] = stats.vertices;
    World::Get().Reset();
    Settings::Close();
    std::filesystem::remove_all(SaveDir());
}
BENCHMARK(BM_MainMenuFrame)->Arg(0)->Arg(1)->ArgName("settings")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen target loads the atlases and fonts the interface draws with.
    Engine::Platform::Options options;
    options.headless = true;
    options.width = 1920;
    options.height = 1080;
    Engine::Platform::Init(options);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Platform::Shutdown();
    return 0;
}
