// The audio offset measured from taps along a steady beat.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "game/audio/TapCalibration.h"

using Bontu::Audio::MeasureTapOffset;

namespace {

// Twenty beats half a second apart.
std::vector<double> Beats() {
    std::vector<double> b;
    for (int i = 0; i < 20; ++i) b.push_back(1.0 + 0.5 * i);
    return b;
}

// A tap per beat, `offset` late, each moved at random by up to `jitter` either way.
std::vector<double> Taps(double offset, double jitter, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> spread(-jitter, jitter);
    std::vector<double> t;
    for (double b : Beats()) t.push_back(b + offset + (jitter > 0 ? spread(rng) : 0));
    return t;
}

}  // namespace

TEST(TapCalibration, MeasuresASteadyOrJitteryOffset) {
    struct Case {
        double offset, jitter, tolerance;
    } cases[] = {
        {0.120, 0, 1e-9},      {-0.050, 0, 1e-9},      {0, 0, 1e-9},
        {0.080, 0.025, 0.008}, {-0.150, 0.040, 0.012}, {0.200, 0.030, 0.010},
    };
    for (const auto& c : cases) {
        for (unsigned seed : {1u, 2u, 3u}) {
            auto m = MeasureTapOffset(Beats(), Taps(c.offset, c.jitter, seed));
            ASSERT_TRUE(m) << c.offset;
            EXPECT_NEAR(m->seconds, c.offset, c.tolerance) << c.offset << " jitter " << c.jitter;
            EXPECT_EQ(m->tapsUsed, 20) << c.offset << " jitter " << c.jitter;
        }
    }
}

TEST(TapCalibration, StrayTapsDoNotMoveTheMeasure) {
    auto taps = Taps(0.100, 0.020);
    // A double tap, a tap far off the beat and one long before the first beat.
    taps.insert(taps.begin() + 5, taps[4] + 0.09);
    taps.insert(taps.begin() + 12, taps[11] + 0.23);
    taps.insert(taps.begin(), -3.0);
    taps.push_back(NAN);
    auto m = MeasureTapOffset(Beats(), taps);
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->seconds, 0.100, 0.008);
    EXPECT_EQ(m->tapsUsed, 20);
    // Without them, the plain average would be pulled away.
    double sum = 0;
    int n = 0;
    for (double t : taps)
        if (std::isfinite(t)) {
            double nearest = 1e9;
            for (double b : Beats())
                if (std::fabs(t - b) < std::fabs(nearest)) nearest = t - b;
            sum += nearest;
            ++n;
        }
    EXPECT_GT(std::fabs(sum / n - 0.100), 0.05);
}

TEST(TapCalibration, TooFewTapsThatAgreeGiveNoMeasure) {
    EXPECT_FALSE(MeasureTapOffset(Beats(), {1.1, 1.6, 2.1}));
    EXPECT_FALSE(MeasureTapOffset({}, Taps(0.1, 0)));
    EXPECT_FALSE(MeasureTapOffset(Beats(), {NAN, NAN, NAN, NAN, NAN}));
    // Enough taps, but two of them strays: only three agree.
    EXPECT_FALSE(MeasureTapOffset(Beats(), {1.1, 1.6, 2.1, 2.45, 3.8}));
    EXPECT_TRUE(MeasureTapOffset(Beats(), {1.1, 1.6, 2.1, 2.6}));
}
