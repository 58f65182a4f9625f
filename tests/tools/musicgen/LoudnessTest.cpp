// The loudness meter, the true-peak meter and the MP3 round trip they measure through.
#include <gtest/gtest.h>

#include <cmath>

#include "Dsp.h"
#include "Loudness.h"
#include "Mp3Decoder.h"
#include "Mp3Encoder.h"

namespace MusicGen {
namespace {

StereoBuffer Sine(double hz, double amplitude, double seconds, bool right = true,
                  double phase = 0.0, double rate = kSampleRate) {
    StereoBuffer b(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < b.Frames(); ++i) {
        const double v =
            amplitude * std::sin(2.0 * 3.14159265358979 * hz * double(i) / rate + phase);
        b.left[i] = static_cast<float>(v);
        b.right[i] = right ? static_cast<float>(v) : 0.0f;
    }
    return b;
}

TEST(KWeighting, MatchesTheReferenceFilterAt48kHz) {
    const auto stages = KWeighting(48000.0);
    const double shelfB[] = {1.53512485958697, -2.69169618940638, 1.19839281085285};
    const double shelfA[] = {-1.69065929318241, 0.73248077421585};
    const double cutA[] = {-1.99004745483398, 0.99007225036621};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(stages[0].b[i], shelfB[i], 1e-8) << i;
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(stages[0].a[i], shelfA[i], 1e-8) << i;
    EXPECT_DOUBLE_EQ(stages[1].b[0], 1.0);
    EXPECT_DOUBLE_EQ(stages[1].b[1], -2.0);
    EXPECT_DOUBLE_EQ(stages[1].b[2], 1.0);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(stages[1].a[i], cutA[i], 1e-8) << i;
}

TEST(IntegratedLoudness, ReadsTheReferenceTones) {
    struct Case {
        const char* what;
        StereoBuffer signal;
        double rate;
        double lufs;
    };
    const Case cases[] = {
        {"997 Hz at 0 dBFS, left only, 48 kHz", Sine(997, 1.0, 5, false, 0, 48000), 48000, -3.01},
        {"997 Hz at 0 dBFS, left only", Sine(997, 1.0, 5, false), kSampleRate, -3.01},
        {"997 Hz at -20 dBFS, both channels", Sine(997, 0.1, 5), kSampleRate, -20.0},
        {"a 0.25 s blip is one block", Sine(997, 0.1, 0.25), kSampleRate, -20.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(IntegratedLoudness(c.signal, c.rate), c.lufs, 0.05) << c.what;
}

TEST(IntegratedLoudness, GatesOutSilenceAndQuietPassages) {
    // 10 s of tone, then 10 s 30 dB lower: the quiet half falls under the relative gate.
    StereoBuffer loudThenQuiet = Sine(997, 0.1, 20);
    for (size_t i = loudThenQuiet.Frames() / 2; i < loudThenQuiet.Frames(); ++i) {
        loudThenQuiet.left[i] *= 0.0316f;
        loudThenQuiet.right[i] *= 0.0316f;
    }
    EXPECT_NEAR(IntegratedLoudness(loudThenQuiet, kSampleRate), -20.0, 0.1);
    // Silence before and after is gated out; of the blocks that overlap the 4 s tone by
    // 100 ms steps, 37 lie wholly inside and 6 hold a quarter, a half or three quarters.
    StereoBuffer padded(kSampleRate * 12);
    const StereoBuffer tone = Sine(997, 0.1, 4);
    std::copy(tone.left.begin(), tone.left.end(), padded.left.begin() + 4 * kSampleRate);
    std::copy(tone.right.begin(), tone.right.end(), padded.right.begin() + 4 * kSampleRate);
    EXPECT_NEAR(IntegratedLoudness(padded, kSampleRate), -20.0 + 10.0 * std::log10(40.0 / 43.0),
                0.02);
    // Below the absolute gate and empty input read as silence.
    EXPECT_EQ(IntegratedLoudness(Sine(997, 0.0001, 2), kSampleRate), -120.0);
    EXPECT_EQ(IntegratedLoudness(StereoBuffer(), kSampleRate), -120.0);
}

TEST(TruePeak, FindsThePeakBetweenSamples) {
    // A quarter-rate sine sampled 45 degrees off its crests: samples at 0.707, crest at 1.
    // It fades in and out, as an abrupt start rings past its own level.
    StereoBuffer between = Sine(kSampleRate / 4.0, 1.0, 1, true, 3.14159265358979 / 4);
    for (size_t i = 0; i < 2000; ++i) {
        const float ramp = float(i) / 2000.0f;
        for (auto* channel : {&between.left, &between.right}) {
            (*channel)[i] *= ramp;
            (*channel)[channel->size() - 1 - i] *= ramp;
        }
    }
    float samplePeak = 0.0f;
    for (float v : between.left) samplePeak = std::max(samplePeak, std::fabs(v));
    EXPECT_NEAR(ToDb(samplePeak), -3.01, 0.01);
    EXPECT_NEAR(ToDb(TruePeak(between)), 0.0, 0.02);
    // A slow sine peaks where its samples do; right and left are both looked at.
    StereoBuffer slow = Sine(100, 0.5, 1);
    slow.left.assign(slow.Frames(), 0.0f);
    EXPECT_NEAR(TruePeak(slow), 0.5, 0.002);
    // Under the floor only a value below the floor is promised.
    EXPECT_LT(TruePeak(between, 4.0f), 4.0);
    EXPECT_NEAR(TruePeak(between, 0.9f), 1.0, 0.003);
}

TEST(Limit, HoldsTheTruePeakAndLeavesQuietPartsAlone) {
    // A quiet tone with two loud bursts, one at the very start, one in the middle.
    StereoBuffer mix = Sine(kSampleRate / 4.0, 0.2, 2, true, 3.14159265358979 / 4);
    for (size_t at : {size_t(0), size_t(kSampleRate)}) {
        for (size_t i = at; i < at + 2000; ++i) {
            mix.left[i] *= 5.0f;
            mix.right[i] *= 5.0f;
        }
    }
    StereoBuffer limited = mix;
    Limit(limited, 0.841f, false);
    EXPECT_LE(TruePeak(limited), 0.841 * 1.01);
    // Half a second after a burst the gain is back.
    const size_t later = kSampleRate / 2 + 2000;
    EXPECT_NEAR(limited.left[later], mix.left[later], 0.01f);
}

TEST(EncodeMastered, TheFilePlaysAtItsLoudnessUnderItsCeiling) {
    // Loud enough that the encoder's own overshoot would cross the ceiling.
    StereoBuffer pcm(kSampleRate * 3);
    Noise noise(7);
    for (size_t i = 0; i < pcm.Frames(); ++i) {
        pcm.left[i] = 0.3f * noise.Next();
        pcm.right[i] = 0.3f * noise.Next();
    }
    Limit(pcm, 0.841f, false);
    const StereoBuffer decoded = DecodeMp3(EncodeMastered(pcm, 128, -14.0, 0.891));
    EXPECT_NEAR(IntegratedLoudness(decoded, kSampleRate), -14.0, 0.2);
    EXPECT_LE(TruePeak(decoded), 0.891);
}

TEST(Mp3Decoder, GivesBackTheEncodedSamplesInPlace) {
    StereoBuffer pcm(30000);
    for (size_t at : {size_t(5000), size_t(20000)}) {
        for (size_t i = 0; i < 64; ++i)
            pcm.left[at + i] = pcm.right[at + i] = 0.5f * std::sin(0.2f * float(i));
    }
    const StereoBuffer back = DecodeMp3(EncodeMp3(pcm, 128));
    ASSERT_EQ(back.Frames(), pcm.Frames());
    double error = 0.0, energy = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i) {
        error += std::pow(back.left[i] - pcm.left[i], 2);
        energy += std::pow(pcm.left[i], 2);
    }
    EXPECT_LT(error, 0.05 * energy);
}

}  // namespace
}  // namespace MusicGen
