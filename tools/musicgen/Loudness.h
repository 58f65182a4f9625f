#pragma once
// Programme loudness and true peak as broadcast meters read them: K-weighted, gated
// integrated loudness in LUFS and the peak of the 4x oversampled signal in dBTP.
#include <array>
#include <cmath>
#include <vector>

#include "Effects.h"

namespace MusicGen {

// One second-order section, b over a with a0 = 1.
struct Biquad {
    std::array<double, 3> b{1.0, 0.0, 0.0};
    std::array<double, 2> a{0.0, 0.0};  // a1, a2
};

// The two stages of the K-weighting filter (head shelf, then low-cut) at `sampleRate`.
std::array<Biquad, 2> KWeighting(double sampleRate);

// Integrated loudness: 400 ms blocks every 100 ms, gated at -70 LUFS and then 10 LU below
// the mean of the blocks left. A clip shorter than one block is measured as one block.
// Silence reads -120.
double IntegratedLoudness(const StereoBuffer& buffer, double sampleRate);

// Highest absolute value of either channel after 4x oversampling, as a gain; exact when
// it reaches `floor`, otherwise some value below `floor`.
double TruePeak(const StereoBuffer& buffer, float floor = 0.0f);

// Per sample, the highest oversampled value of one channel between that sample and the next.
// Exact wherever it can reach `floor`; below that, where it cannot, the sample's own value.
std::vector<float> TruePeakEnvelope(const std::vector<float>& channel, float floor = 0.0f);

inline double ToDb(double gain) { return gain > 0.0 ? 20.0 * std::log10(gain) : -120.0; }

}  // namespace MusicGen
