// The sound the player hears, captured from a real audio device: SDL's disk driver writes
// the finished mix (the mixer's float samples) to a file while the game runs in a window.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "PlayHarness.h"

using Play::PlayTest;

namespace {

constexpr double kRate = 44100.0;

int CountLines(const std::string& file, const std::string& text) {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace

TEST_F(PlayTest, PracticeRunWithDeathsNeverReachesFullScale) {
    // With no input the runner dies at the first obstacle and respawns, twice in 10 s; each
    // explosion lands on the practice track still playing at full volume.
    const std::string capture = (dir / "mix.raw").string(), trace = (dir / "trace.jsonl").string();
    const double seconds = 10.0;
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
                            capture + "' '" + BR_GAME_BINARY + "' --save-dir '" + saveDir.string() +
                            "' --level 1 --practice --seconds " + std::to_string(seconds) +
                            " --trace '" + trace + "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    EXPECT_GE(CountLines(trace, "\"event\":\"death\""), 2);

    std::ifstream in(capture, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    // Stereo float frames for about the time played (start-up and exit add a little).
    const double played = double(samples.size()) / 2.0 / kRate;
    ASSERT_GT(played, seconds - 1.0) << "the capture is not float stereo at 44.1 kHz";
    ASSERT_LT(played, seconds + 10.0) << "the capture is not float stereo at 44.1 kHz";
    size_t fullScale = 0;
    float peak = 0.0f;
    for (float v : samples) {
        if (std::fabs(v) >= 32767.0f / 32768.0f || !std::isfinite(v)) ++fullScale;
        if (std::isfinite(v)) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_EQ(fullScale, 0u);
    // The explosions did sum past a single source's ceiling: the limiter, not silence or a
    // quiet mix, kept the peaks in.
    EXPECT_GT(peak, 0.891f);
}
