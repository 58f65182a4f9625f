// Frame pacing of level 1 played by its replay in a window, as a player's game runs:
// the real time of every frame once the level is on screen, as a histogram in display
// intervals, with the frames over 1.5 intervals counted. Runs on the video driver of
// the environment (an X server, Xvfb, or SDL's dummy driver when there is no display).
//
//     bench_frame_pacing [seconds]        (default 60)
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameRunner.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"

namespace {

// The real time between the ends of consecutive frames of the level's scene.
class FrameClock : public Engine::System {
public:
    void EndFrame() override {
        Uint64 now = SDL_GetPerformanceCounter();
        if (const char* d = SDL_GetCurrentVideoDriver()) driver = d;
        bool level = Engine::World::Get().sceneName() == "MainGame";
        if (level && last_ && inLevel_) {
            double d = static_cast<double>(now - last_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
            inLevelFor_ += d;
            (inLevelFor_ <= kSettling ? settling : times).push_back(d);
        }
        // The frame that loads the level is not one of its frames.
        inLevel_ = level;
        last_ = now;
    }
    // The first frames of the level draw its art for the first time (textures made):
    // kept apart from the frames of play.
    static constexpr double kSettling = 0.25;
    std::vector<double> settling, times;
    std::string driver = "none";

private:
    double inLevelFor_ = 0;
    Uint64 last_ = 0;
    bool inLevel_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 60;
    if (!(seconds > 0)) seconds = 60;
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto save =
        std::filesystem::temp_directory_path() / ("br_frame_pacing_" + std::to_string(::getpid()));
    std::filesystem::remove_all(save);

    App::Options o;
    o.dataDir = BR_PACKAGED_DATA;
    o.saveDir = save.string();
    o.level = 1;
    o.autoplay = true;
    o.seconds = seconds;
    o.windowWidth = 1280;
    o.windowHeight = 720;
    FrameClock clock;
    Engine::World::Get().AddSystem(&clock, Engine::FrameModule::Recorder);
    App::GameRunner runner(o);
    int status = runner.Run();
    double interval = Engine::Platform::DisplayInterval();
    Engine::World::Get().RemoveSystem(&clock);
    std::filesystem::remove_all(save);
    if (status != 0 || clock.times.empty()) {
        std::fprintf(stderr, "bench_frame_pacing: the run failed (status %d)\n", status);
        return 1;
    }

    auto& t = clock.times;
    std::vector<double> sorted = t;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double d : t) sum += d;
    const double limit = 1.5 * interval;
    long over = std::count_if(t.begin(), t.end(), [&](double d) { return d > limit; });
    std::printf("video driver %s, display interval %.3f ms (%.0f Hz)\n", clock.driver.c_str(),
                interval * 1000, 1 / interval);
    std::printf("%zu level frames in %.1f s: mean %.3f ms, median %.3f, p99 %.3f, max %.3f\n",
                t.size(), sum, sum / t.size() * 1000, sorted[sorted.size() / 2] * 1000,
                sorted[sorted.size() * 99 / 100] * 1000, sorted.back() * 1000);
    // Buckets in display intervals; the last holds what is over the 1.5 limit.
    const double edges[] = {0.5, 0.9, 0.95, 1.0, 1.05, 1.1, 1.25, 1.5};
    std::printf("first %.2f s of the level (%zu frames): max %.3f ms\n", FrameClock::kSettling,
                clock.settling.size(),
                clock.settling.empty()
                    ? 0.0
                    : *std::max_element(clock.settling.begin(), clock.settling.end()) * 1000);
    std::printf("frame time (intervals)   frames\n");
    double lo = 0;
    for (double hi : edges) {
        long n = std::count_if(t.begin(), t.end(),
                               [&](double d) { return d > lo * interval && d <= hi * interval; });
        std::printf("  %5.2f - %5.2f   %10ld\n", lo, hi, n);
        lo = hi;
    }
    std::printf("  over  1.50     %10ld\n", over);
    // Where the first of them came, to tell a stall of the game from one of the machine.
    double at = 0;
    int listed = 0;
    for (double d : t) {
        at += d;
        if (d > limit && ++listed <= 12)
            std::printf("  %.3f ms at %.2f s into the level\n", d * 1000,
                        at + FrameClock::kSettling);
    }
    return 0;
}
