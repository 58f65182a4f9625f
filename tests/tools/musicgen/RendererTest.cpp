/*
 * Renders score files from the folder MUSICGEN_SCORES names and measures the samples that come
 * out. The parameterised checks run on eight shipped scores and share one cached render of each,
 * while the plain tests render for themselves. Finished output from Render is checked for length,
 * loudness, stereo image and the loop seam; the fold test instead compares Fold and RenderRaw
 * directly. Most limits are ratios of energy or peak, so they hold whatever level a score is
 * rendered at.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "Dsp.h"
#include "Loudness.h"
#include "Renderer.h"
#include "ScoreParser.h"

namespace MusicGen {
namespace {

std::string ScorePath(const std::string& name) { return std::string(MUSICGEN_SCORES) + "/" + name; }

float Peak(const StereoBuffer& b) {
    float peak = 0.0f;
    for (size_t i = 0; i < b.Frames(); ++i) {
        peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
    }
    return peak;
}

// Rendered once per file for all the checks below.
class RenderedScore : public ::testing::TestWithParam<const char*> {
protected:
    const Score score = LoadScore(ScorePath(GetParam()));
    // Has to stay declared after score, since members are initialised in declaration order and
    // this one reads it. The reference stays good as the cache grows, because adding to a std::map
    // does not move its elements.
    const StereoBuffer& pcm = Rendered(GetParam(), score);

    static const StereoBuffer& Rendered(const std::string& name, const Score& score) {
        // GoogleTest builds a new fixture for each test, so only a static cache outlives one
        // check. The key is the name alone: one name must mean one score for the whole process.
        static std::map<std::string, StereoBuffer> cache;
        auto it = cache.find(name);
        if (it == cache.end()) it = cache.emplace(name, Render(score)).first;
        return it->second;
    }
};

TEST_P(RenderedScore, HasTheScoresLengthIsLimitedAndIsNotSilent) {
    EXPECT_EQ(pcm.Frames(), static_cast<size_t>(std::lround(score.Duration() * kSampleRate)));
    EXPECT_LE(TruePeak(pcm), kCeiling);
    EXPECT_NEAR(IntegratedLoudness(pcm, kSampleRate), score.loudness, 0.5);
    // Sound most of the time: no more than a quarter of 100 ms blocks are near silence.
    size_t blocks = 0, quiet = 0;
    // A last block shorter than 4410 frames is left out. Only the left channel is looked at.
    for (size_t at = 0; at + 4410 <= pcm.Frames(); at += 4410, ++blocks) {
        float p = 0.0f;
        for (size_t i = at; i < at + 4410; ++i) p = std::max(p, std::fabs(pcm.left[i]));
        if (p < 0.003f) ++quiet;
    }
    // Multiplying avoids integer division: of 40 blocks, 10 may be quiet and 11 fail.
    EXPECT_LE(quiet * 4, blocks);
}

TEST_P(RenderedScore, KeepsTheBassMono) {
    // Below 100 Hz the side (left minus right) carries almost nothing of the whole.
    Svf side;
    // The filter carries its state from sample to sample, so one instance must see the whole clip
    // in order.
    side.Set(100.0f, 0.0f);
    double all = 0.0, low = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i) {
        const float ls = side.Process(pcm.left[i] - pcm.right[i]).low;
        all += double(pcm.left[i]) * pcm.left[i] + double(pcm.right[i]) * pcm.right[i];
        low += double(ls) * ls;
    }
    // The limit is a ratio of energies, about 30 dB down. The strict comparison also fails a clip
    // of pure silence, where both sums are zero.
    EXPECT_LT(low, 0.001 * all);
}

INSTANTIATE_TEST_SUITE_P(Clips, RenderedScore,
                         ::testing::Values("clips/menuLoop.score", "clips/LullwickMe.score",
                                           "clips/quitSound.score", "clips/playSound.score",
                                           "clips/endStart.score", "clips/explode.score",
                                           "levels/01-first-pulse.score",
                                           "levels/21-zenith.score"));

TEST(Renderer, PadsAndLeadsHaveStereoWidth) {
    const StereoBuffer pcm = Render(LoadScore(ScorePath("clips/menuLoop.score")));
    double mid = 0.0, side = 0.0;
    for (size_t i = 0; i < pcm.Frames(); ++i) {
        // Neither sum is halved; the factor is the same in both, so the ratio below is unaffected.
        const double m = pcm.left[i] + pcm.right[i], s = pcm.left[i] - pcm.right[i];
        mid += m * m;
        side += s * s;
    }
    EXPECT_GT(side, 0.003 * mid);
}

TEST(Renderer, LoopFoldIsWhatARepeatingFileSounds) {
    // The folded loop equals the second pass of the arrangement played twice in a row.
    const Score score = LoadScore(ScorePath("clips/menuLoop.score"));
    ASSERT_TRUE(score.loop);
    const size_t n = static_cast<size_t>(std::lround(score.Duration() * kSampleRate));
    const StereoBuffer folded = Fold(RenderRaw(score, 1), n);
    // The second pass begins at frame n with the end of the first still ringing over it, which is
    // what the fold has to reproduce. The first pass starts out of silence and is no reference.
    const StereoBuffer twice = RenderRaw(score, 2);
    ASSERT_GE(twice.Frames(), 2 * n);
    const float peak = Peak(folded);
    float worst = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        worst = std::max({worst, std::fabs(folded.left[i] - twice.left[n + i]),
                          std::fabs(folded.right[i] - twice.right[n + i])});
    }
    EXPECT_LT(worst, 0.002f * peak);
}

TEST(Renderer, LoopSeamIsNoBiggerThanTheStepsInsideTheLoop) {
    const StereoBuffer pcm = Render(LoadScore(ScorePath("clips/menuLoop.score")));
    const size_t n = pcm.Frames();
    std::vector<float> steps;
    for (size_t i = 1; i < n; ++i) steps.push_back(std::fabs(pcm.left[i] - pcm.left[i - 1]));
    std::sort(steps.begin(), steps.end());
    // The 99.9th percentile of the left channel's steps, not the median: of 2000 sorted steps it
    // takes index 1998. Both channels are held to it.
    const float typical = steps[steps.size() * 999 / 1000];
    EXPECT_LE(std::fabs(pcm.left[0] - pcm.left[n - 1]), typical);
    EXPECT_LE(std::fabs(pcm.right[0] - pcm.right[n - 1]), typical);
    // The level right after the seam carries on from the level right before it.
    auto rms = [&](size_t from, size_t count) {
        double e = 0.0;
        // The index wraps at n, so a range may run across the seam.
        for (size_t i = 0; i < count; ++i)
            e += double(pcm.left[(from + i) % n]) * pcm.left[(from + i) % n];
        return std::sqrt(e / count);
    };
    // Guards against a drop only: the first 2205 frames may be louder, but not below a fifth of
    // the level of the last 2205.
    EXPECT_GT(rms(0, 2205), 0.2 * rms(n - 2205, 2205));
}

TEST(Renderer, SilenceStaysSilent) {
    const Score score = ParseScore(
        "title Empty\nbpm 120\nfirstBeat 0\ntail 0.5\npattern rest 1\n"
        "  lead . . . . . . . . . . . . . . . .\nend\narrange\n  a 1 rest\nend\n",
        "empty.score");
    const StereoBuffer pcm = Render(score);
    // One bar of four beats at 120 bpm lasts 2 s, and the tail adds 0.5 s.
    EXPECT_EQ(pcm.Frames(), static_cast<size_t>(2.5 * kSampleRate));
    EXPECT_EQ(Peak(pcm), 0.0f);
}

}  // namespace
}  // namespace MusicGen
