// Start-up inside one process: from loading "PreLoader" to the first frame of the main
// menu, with the six start-up clips fetched and decoded, on the packaged data. Run
// headless (dummy video and audio drivers, no drawing), as the executable runs headless.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"
#include "game/config/GameLoader.h"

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

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Platform::Options options;
    options.headless = true;
    std::string error;
    if (!Engine::Platform::Init(options, &error)) return 1;
    Engine::Draw::SetEnabled(false);
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::World::Get().Reset();
    Engine::Settings::Close();
    fs::remove_all(SaveDir());
    Engine::Platform::Shutdown();
    return 0;
}
