#pragma once
// The main() of the benchmarks that run the game in this process: a headless platform
// with drawing off, Google Benchmark's run, then the world and the store closed and
// whatever the benchmarks left behind removed by `cleanUp`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw.h"

inline int RunHeadlessBenchmarks(int argc, char** argv, const std::function<void()>& cleanUp) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Engine::Platform::Options options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    std::string error;
    if (!Engine::Platform::Init(options, &error)) return 1;
    Engine::Draw::SetEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::World::Get().Reset();
    Engine::Settings::Close();
    if (cleanUp) cleanUp();
    Engine::Platform::Shutdown();
    return 0;
}
