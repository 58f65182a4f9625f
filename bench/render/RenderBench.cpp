// Draw submission of a busy frame: 2,000 block sprites from one atlas, five particle
// systems and one skeleton, collected, culled, sorted and batched (no device).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace Engine;

namespace {

// Writes the small data folder that BM_FrameSubmission loads from. The folders are created first
// because std::ofstream does not make missing directories, and the file names and keys here must
// match the paths set on the sprites and the skeleton below.
void MakeData(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "Atlases");
    std::filesystem::create_directories(dir / "Skeletons");
    std::filesystem::create_directories(dir / "Materials");
    std::ofstream(dir / "Materials/BenchObj.json") << R"({"color":[0.2,0.9,1,1]})";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    // A null rectangle fills the whole surface, and all bits set is opaque white whatever the
    // channel order.
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    IMG_SavePNG(s, (dir / "Atlases/bench.png").c_str());
    SDL_FreeSurface(s);
    // Both regions lie side by side in the 64 x 64 image, block at x 0 to 31 and glow at x 32 to
    // 63, so blocks and skeleton parts share one texture.
    std::ofstream(dir / "Atlases/bench.json")
        << R"({"image":"bench.png","regions":{"block":{"x":0,"y":0,"w":32,"h":32,"ppu":32},)"
           R"("glow":{"x":32,"y":0,"w":32,"h":32,"ppu":24}}})";
    std::ofstream(dir / "Skeletons/bench.json")
        << R"({"atlas":"Atlases/bench","bones":[{"name":"root"},{"name":"body","parent":"root"}],
               "slots":[{"name":"Glow","bone":"body","attachment":"g"},{"name":"Color 1","bone":"body","attachment":"a"},
                        {"name":"Color 2","bone":"body","attachment":"b"}],
               "skins":{"cube_1":{"Glow":{"g":{"region":"glow"}},"Color 1":{"a":{"region":"block"}},
                                  "Color 2":{"b":{"region":"block","width":0.5,"height":0.5}}}},
               "animations":{"animation":{"bones":{"body":{"scale":[[0,1,1],[1,1.1,1.1]]}}}}})";
}

// All loading and scene building happens before the timed loop, which measures only submission and
// preparation of the draw list.
void BM_FrameSubmission(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "br_render_bench";
    MakeData(dir);
    Resources::SetDataRoot(dir.string());
    Draw::detail::SetScreenSize({1920, 1080});
    auto& world = World::Get();
    world.Reset();
    // A fixed seed, set before the particle systems exist, keeps their random values repeatable
    // between runs.
    Random::Seed(1);
    auto* cam = world.CreateObject("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 5.5f;
    cam->transform().SetPosition({20, 3, -10});
    // 2,000 blocks: a level's rows (most of them off screen and culled), or all of
    // them on screen at once.
    const bool allVisible = state.range(0) == 1;
    auto* level = world.CreateObject("Map");
    for (int i = 0; i < 2000; ++i) {
        auto* b = world.CreateObject("Block", level);
        // Integer division picks the row. For i = 1234 the dense grid (50 columns, 40 rows) gives
        // x = 11.25 + 34 * 0.35 = 23.15 and y = -1 + 24 * 0.2 = 3.8; the long one (400 columns, 5
        // rows) gives x = 34, y = 3.
        Vec3 at = allVisible ? Vec3{11.25f + (i % 50) * 0.35f, -1.0f + (i / 50) * 0.2f, 0}
                             : Vec3{static_cast<float>(i % 400), static_cast<float>(i / 400), 0};
        b->transform().SetLocalPosition(at);
        auto* r = b->AddComponent<SpriteRenderer>();
        r->SetSprite("Atlases/bench/block");
        r->SetSharedMaterial("Materials/BenchObj");
        // Orders cycle 0, 1, 2, so neighbouring blocks differ and creation order is not draw
        // order.
        r->sortingOrder = i % 3;
    }
    for (int p = 0; p < 5; ++p) {
        auto* ps = world.CreateObject("Particles")->AddComponent<ParticleSystem>();
        ps->transform().SetPosition({15.0f + p * 3, 2, 0});
        ps->rateOverTime = 60;
        ps->startLifetime = {1.5f, 2};
        ps->Simulate(0.5f);
        // With the 0.5 above this makes 2.5 simulated seconds, longer than the longest lifetime of
        // 2, so the first particles have already expired.
        for (int k = 0; k < 100; ++k) ps->Simulate(0.02f);
    }
    auto* sk = world.CreateObject("Cube")->AddComponent<SkeletonAnimation>();
    sk->skeletonData = Asset<SkeletonData>("Skeletons/bench");
    sk->initialSkinName = "cube_1";
    sk->animationName = "animation";
    sk->transform().SetPosition({20, 2, 0});
    int particles = 0;
    for (auto* ps : world.FindObjectsOfType<ParticleSystem>()) particles += ps->particleCount();

    Draw::Stats st;
    // No world frame runs in here, so each iteration submits the same unmoving scene and the
    // particle count taken above stays valid.
    for (auto _ : state) {
        Draw::BeginFrame();
        RenderSystem::Get().SubmitWorld();
        st = Draw::Prepare();
        benchmark::DoNotOptimize(st);
    }
    // These describe the last iteration's frame, not a sum.
    state.counters["submissions"] = st.submissions;
    state.counters["batches"] = st.batches;
    state.counters["textures"] = st.textures;
    state.counters["particles"] = particles;
    world.Reset();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing.
    std::filesystem::remove_all(dir, ec);
}
// Arg 0 is the long level with most blocks culled, arg 1 the grid wholly on screen.
BENCHMARK(BM_FrameSubmission)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
