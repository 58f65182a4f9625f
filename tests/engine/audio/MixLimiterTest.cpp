// The limiter on the finished mix, fed synthetic streams the way the mixer hands them over.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MixLimiter.h"

using Engine::detail::MixLimiter;

namespace {

constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

// Interleaved stereo: `voices` sines of amplitude `each` (one mastered source at -1 dBFS
// each), different pitches so their crests meet now and then.
std::vector<float> Sources(int voices, float each, double seconds) {
    std::vector<float> s(size_t(seconds * kRate) * 2, 0.0f);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        for (int v = 0; v < voices; ++v) {
            const double hz = 55.0 * (v + 1) + 3.0 * v;
            const float x = each * float(std::sin(kTau * hz * double(f) / kRate + v));
            s[2 * f] += x;
            s[2 * f + 1] += (v % 2 ? -x : x);
        }
    }
    return s;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0.0f;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(MixLimiter, OneSourceAtFullVolumePassesUntouched) {
    const std::vector<float> in = Sources(1, MixLimiter::kKnee, 1.0);
    std::vector<float> out = in;
    MixLimiter(kRate, 2).Process(out.data(), out.size() / 2);
    EXPECT_EQ(out, in);
}

TEST(MixLimiter, MusicAndFourEffectsStayBelowFullScale) {
    for (int voices : {2, 3, 5}) {
        std::vector<float> mix = Sources(voices, MixLimiter::kKnee, 2.0);
        ASSERT_GT(Peak(mix), 1.5f) << voices;  // the sum does cross full scale
        MixLimiter limiter(kRate, 2);
        // In blocks of the device's size, as the mixer calls it.
        for (size_t at = 0; at < mix.size(); at += 2048)
            limiter.Process(mix.data() + at, std::min<size_t>(1024, (mix.size() - at) / 2));
        EXPECT_LE(Peak(mix), MixLimiter::kCeiling) << voices;
    }
}

TEST(MixLimiter, BlockSizeDoesNotChangeTheOutput) {
    const std::vector<float> in = Sources(4, MixLimiter::kKnee, 0.5);
    std::vector<float> whole = in, pieces = in;
    MixLimiter(kRate, 2).Process(whole.data(), whole.size() / 2);
    MixLimiter limiter(kRate, 2);
    for (size_t at = 0, step = 1; at < pieces.size() / 2; at += step, step = step % 700 + 37)
        limiter.Process(pieces.data() + 2 * at, std::min(step, pieces.size() / 2 - at));
    EXPECT_EQ(whole, pieces);
}

TEST(MixLimiter, RecoversAfterABurstAndSilencesBrokenSamples) {
    // An explosion over the music for 0.3 s, then the music alone again.
    std::vector<float> mix = Sources(1, 0.5f, 3.0);
    const std::vector<float> music = mix;
    const std::vector<float> burst = Sources(3, MixLimiter::kKnee, 0.3);
    for (size_t i = 0; i < burst.size(); ++i) mix[size_t(kRate) + i] += burst[i];
    mix[10] = NAN;
    mix[11] = INFINITY;
    MixLimiter limiter(kRate, 2);
    limiter.Process(mix.data(), mix.size() / 2);
    EXPECT_EQ(mix[10], 0.0f);
    EXPECT_EQ(mix[11], 0.0f);
    EXPECT_LE(Peak(mix), MixLimiter::kCeiling);
    // Two seconds on the gain is fully back and the music plays as it came.
    const size_t later = size_t(kRate) * 2 * 2 + 2 * size_t(kRate / 2);
    for (size_t i = later; i < later + 1000; ++i) EXPECT_EQ(mix[i], music[i]) << i;
}

TEST(MixLimiter, TheMixerSumsInFloatWithoutSaturating) {
    // The limiter can only bring back what the mixer did not already clip: the device mixes
    // in float, and adding float streams keeps values past 1.
    ASSERT_TRUE(Engine::detail::AudioDevice::Get().open());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1);
    EXPECT_EQ(format, AUDIO_F32SYS);
    EXPECT_EQ(rate, kRate);
    EXPECT_EQ(channels, 2);
    float a[2] = {0.8f, -0.9f};
    const float b[2] = {0.8f, -0.9f};
    SDL_MixAudioFormat(reinterpret_cast<Uint8*>(a), reinterpret_cast<const Uint8*>(b), AUDIO_F32SYS,
                       sizeof a, SDL_MIX_MAXVOLUME);
    EXPECT_FLOAT_EQ(a[0], 1.6f);
    EXPECT_FLOAT_EQ(a[1], -1.8f);
}

}  // namespace
