// The beatrunner executable: options, start-up and the main loop.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

std::string DefaultDataDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? std::string(base) + "data" : "data";
    SDL_free(base);
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = App::ParseOptions(args, &error);
    if (!opts) {
        std::fprintf(stderr, "beatrunner: %s\n%s", error.c_str(), App::UsageText().c_str());
        return 2;
    }
    if (opts->help) {
        std::printf("%s", App::UsageText().c_str());
        return 0;
    }
    if (opts->version) {
        std::printf("beatrunner %s\n", BR_VERSION);
        return 0;
    }
    Engine::Resources::SetDataRoot(opts->dataDir.empty() ? DefaultDataDir() : opts->dataDir);
    Engine::Settings::Open(opts->saveDir.empty() ? Engine::Settings::DefaultDirectory()
                                                 : opts->saveDir);
    Engine::Random::Seed(opts->seed.value_or(static_cast<unsigned long long>(SDL_GetTicks64())));

    auto& world = Engine::World::Get();
    if (!world.LoadSceneNow("PreLoader")) {
        std::fprintf(stderr, "beatrunner: start-up scene cannot be loaded from %s\n",
                     Engine::Resources::DataRoot().c_str());
        return 3;
    }
    long long frames = 0;
    double limit = opts->seconds.value_or(10.0);
    while (true) {
        if (opts->frames && frames >= *opts->frames) break;
        if (!opts->frames && Engine::Time::time() >= limit) break;
        world.Frame(opts->frameDt);
        ++frames;
    }
    Engine::Settings::Flush();
    std::printf("{\"scene\":\"%s\",\"frames\":%lld,\"seconds\":%.1f}\n", world.sceneName().c_str(),
                frames, Engine::Time::time());
    return 0;
}
