#include "game/audio/TapCalibration.h"

#include <algorithm>
#include <cmath>

namespace Bontu::Audio {
namespace {

double Median(std::vector<double> v) {
    auto mid = v.begin() + static_cast<long>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    double m = *mid;
    if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), mid)) / 2;
    return m;
}

// Taps closer to the median than this are kept whatever the spread: a steady player's
// jitter is a few tens of milliseconds.
constexpr double kAlwaysKept = 0.030;

}  // namespace

std::optional<TapOffset> MeasureTapOffset(const std::vector<double>& beats,
                                          const std::vector<double>& taps) {
    if (beats.empty()) return std::nullopt;
    std::vector<double> offsets;
    for (double tap : taps) {
        if (!std::isfinite(tap)) continue;
        auto next = std::lower_bound(beats.begin(), beats.end(), tap);
        double best = next == beats.end() ? tap - beats.back() : tap - *next;
        if (next != beats.begin() && std::fabs(tap - *(next - 1)) < std::fabs(best))
            best = tap - *(next - 1);
        offsets.push_back(best);
    }
    if (static_cast<int>(offsets.size()) < kMinCalibrationTaps) return std::nullopt;
    // Strays are judged against the median and the median absolute deviation, which a
    // few wild taps cannot pull.
    double median = Median(offsets);
    std::vector<double> deviations;
    for (double o : offsets) deviations.push_back(std::fabs(o - median));
    double limit = std::max(kAlwaysKept, 3 * 1.4826 * Median(deviations));
    double sum = 0;
    int used = 0;
    for (double o : offsets)
        if (std::fabs(o - median) <= limit) {
            sum += o;
            ++used;
        }
    if (used < kMinCalibrationTaps) return std::nullopt;
    return TapOffset{sum / used, used};
}

}  // namespace Bontu::Audio
