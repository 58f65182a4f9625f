// Speed of the engine core: instantiation, the frame, and saving the store.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Component.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {
// Carries almost no work of its own, one addition per Update, so the frame benchmark measures
// mainly how the engine reaches its components.
class Spinner : public Component {
    // The listed names are the keys the template below sets; angle is not listed and starts at 0.
    BR_COMPONENT(Spinner, Component, speed, target)
public:
    float speed = 1;
    float angle = 0;
    Ref<GameObject> target;
    void Update() override { angle += speed; }
};
}  // namespace
BR_REGISTER_COMPONENT(Spinner)

static void BM_InstantiateTemplate5000(benchmark::State& state) {
    std::string err;
    // Parsed once, outside the loop, so the time covers only the copies.
    auto t = Template::Parse(R"({"name":"Block","tag":"ground","layer":"ground",
        "components":[{"type":"Spinner","speed":2,"target":"Deco"}],
        "children":[{"name":"Deco","position":[0,0.5]}]})",
                             "bench", &err);
    for (auto _ : state) {
        // Each copy is a Block with its Deco child: 5,000 copies make 10,000 objects, placed at x
        // = 0 to 4999.
        for (int i = 0; i < 5000; ++i) t->Instantiate(Vec3{static_cast<float>(i), 0, 0});
        state.PauseTiming();
        // Emptied with the timer stopped: otherwise each pass would add another 10,000 objects to
        // the world.
        World::Get().Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate5000)->Unit(benchmark::kMillisecond);

static void BM_Frame10000Components(benchmark::State& state) {
    World::Get().Reset();
    for (int i = 0; i < 1000; ++i) {
        auto* o = World::Get().CreateObject("o");
        for (int c = 0; c < 10; ++c) o->AddComponent<Spinner>();
    }
    World::Get().Frame(0.001);  // run the starts
    for (auto _ : state) World::Get().Frame(0.001);
    World::Get().Reset();
}
BENCHMARK(BM_Frame10000Components)->Unit(benchmark::kMicrosecond);

// Time the caller spends in Save() for a 50 KB store: the disk is never waited for.
static void BM_Save50KBStore(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "br_bench_store";
    Settings::Open(dir.string());
    std::string blob(1000, 'x');
    // 50 keys of 1,000 characters each make the 50 KB of the name.
    for (int i = 0; i < 50; ++i) Settings::SetString("key" + std::to_string(i), blob);
    for (auto _ : state) {
        Settings::SetInt("jumps", static_cast<int>(state.iterations()));
        Settings::Save();
    }
    // The store is closed first, so the folder is not deleted under an open one.
    Settings::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Save50KBStore)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
