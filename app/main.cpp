// The beatrunner executable: options, start-up and the main loop.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "app/Options.h"
#include "engine/platform/Target.h"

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
    if (Engine::Platform::kBrowser) {
        // The browser runs the frames after main has returned: the runner lives on.
        auto* runner = new App::GameRunner(*opts);
        return runner->Run();
    }
    App::GameRunner runner(*opts);
    return runner.Run();
}
