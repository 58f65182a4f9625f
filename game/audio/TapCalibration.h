#pragma once
// The audio offset a player's taps along a steady beat show: how late, on average, they
// hear the beat. Taps are matched with their nearest beat; stray taps (a missed beat, a
// double tap) are left out before the average is taken.
#include <optional>
#include <vector>

namespace Bontu::Audio {

struct TapOffset {
    double seconds = 0;  // positive: the taps come after the beats
    int tapsUsed = 0;
};

// Fewest taps that agree for a measure to count.
inline constexpr int kMinCalibrationTaps = 4;

// The offset of `taps` against `beats` (both in seconds on one clock, beats in order),
// or nullopt when fewer than kMinCalibrationTaps taps agree.
std::optional<TapOffset> MeasureTapOffset(const std::vector<double>& beats,
                                          const std::vector<double>& taps);

}  // namespace Bontu::Audio
