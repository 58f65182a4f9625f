/*
 * Measures how loud a buffer is and how high its waveform peaks. For loudness, each channel runs
 * through the two weighting filters, its squares are summed in 100 ms steps, the steps are joined
 * into overlapping blocks, and quiet blocks are dropped in two rounds before averaging. For peaks,
 * a table of interpolation weights estimates the signal at three points between neighbouring
 * samples. That table is built on first use and is the only state kept between calls.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace MusicGen {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// The analogue shelf and low-cut behind the K-weighting, re-discretised for any rate.
Biquad HeadShelf(double rate) {
    constexpr double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    // The tangent makes up for the bending of frequencies in the bilinear transform, so the corner
    // lands at f0 whatever the rate.
    const double k = std::tan(kPiD * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    f.b = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0};
    f.a = {2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return f;
}

Biquad LowCut(double rate) {
    constexpr double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPiD * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    Biquad f;
    // These weights add up to zero, so a constant offset in the signal does not count as loudness.
    f.b = {1.0, -2.0, 1.0};
    f.a = {2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    return f;
}

// Mean square of the K-weighted channel over consecutive 100 ms steps (the last one partial).
std::vector<double> StepEnergies(const std::vector<float>& channel, double rate, size_t step) {
    const std::array<Biquad, 2> stages = KWeighting(rate);
    std::array<double, 4> state{};  // direct form II transposed, two per stage
    // Holds sums of squares; the caller divides by the sample count, so steps can be joined by
    // plain addition. The size is rounded up: 10000 samples in steps of 4410 give three entries,
    // the last covering 1180.
    std::vector<double> sums((channel.size() + step - 1) / step, 0.0);
    for (size_t i = 0; i < channel.size(); ++i) {
        double x = channel[i];
        for (size_t s = 0; s < 2; ++s) {
            const Biquad& f = stages[s];
            double& z1 = state[2 * s];
            double& z2 = state[2 * s + 1];
            const double y = f.b[0] * x + z1;
            // z1 needs the z2 of the previous sample, so it has to be updated first.
            z1 = f.b[1] * x - f.a[0] * y + z2;
            z2 = f.b[2] * x - f.a[1] * y;
            // The shelf's output is the input of the low-cut.
            x = y;
        }
        sums[i / step] += x * x;
    }
    return sums;
}

// Zero energy has no logarithm, so it gets the fixed reading of -120. An energy of 0.01 gives
// -20.691.
double BlockLoudness(double energy) {
    return energy > 0.0 ? -0.691 + 10.0 * std::log10(energy) : -120.0;
}

// Interpolation taps: sample j's weight for the point `phase` quarters past a sample.
constexpr int kHalfTaps = 8;
constexpr int kPhases = 4;

struct Interpolator {
    std::array<std::array<float, 2 * kHalfTaps>, kPhases> taps{};
    Interpolator() {
        // Windowed sinc (Kaiser, beta 6) reaching kHalfTaps samples to either side.
        auto bessel0 = [](double x) {
            // Power series of the Bessel function I0; for arguments up to 6 the terms have become
            // negligible long before the thirtieth.
            double sum = 1.0, term = 1.0;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2.0 * k)) * (x / (2.0 * k));
                sum += term;
            }
            return sum;
        };
        constexpr double beta = 6.0;
        for (int p = 0; p < kPhases; ++p) {
            for (int j = 0; j < 2 * kHalfTaps; ++j) {
                // Distance from the wanted point to the tap's sample. Tap 7 is the current sample,
                // so the taps span 7 samples back to 8 ahead; TruePeakEnvelope must use the same
                // offset.
                const double x = double(j - kHalfTaps + 1) - double(p) / kPhases;
                const double sinc = x == 0.0 ? 1.0 : std::sin(kPiD * x) / (kPiD * x);
                const double r = x / kHalfTaps;
                const double window = std::fabs(r) >= 1.0
                                          ? 0.0
                                          : bessel0(beta * std::sqrt(1.0 - r * r)) / bessel0(beta);
                taps[p][j] = static_cast<float>(sinc * window);
            }
        }
    }
};

// The static is built by the first call and shared by later ones; C++ guarantees a single
// construction even with several threads.
const Interpolator& Taps() {
    static const Interpolator interpolator;
    return interpolator;
}

}  // namespace

std::array<Biquad, 2> KWeighting(double sampleRate) {
    return {HeadShelf(sampleRate), LowCut(sampleRate)};
}

double IntegratedLoudness(const StereoBuffer& buffer, double sampleRate) {
    const size_t frames = buffer.Frames();
    if (frames == 0) return -120.0;
    const size_t step = static_cast<size_t>(std::lround(sampleRate / 10.0));
    const std::vector<double> left = StepEnergies(buffer.left, sampleRate, step);
    const std::vector<double> right = StepEnergies(buffer.right, sampleRate, step);
    // Blocks of four whole steps; a clip too short for one is a single block of its length.
    std::vector<double> blocks;
    // A partial last step is left out once there are four whole ones. A shorter clip does include
    // it and is divided by its real length.
    const size_t wholeSteps = frames / step;
    if (wholeSteps < 4) {
        double sum = 0.0;
        for (size_t s = 0; s < left.size(); ++s) sum += left[s] + right[s];
        blocks.push_back(sum / double(frames));
    } else {
        // Blocks start one step apart and overlap by three, so 10 whole steps give 7 blocks.
        for (size_t s = 0; s + 4 <= wholeSteps; ++s) {
            double sum = 0.0;
            for (size_t k = s; k < s + 4; ++k) sum += left[k] + right[k];
            blocks.push_back(sum / double(4 * step));
        }
    }
    // Averages energies, not decibels, over the blocks louder than the gate; 0 when none is.
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        size_t used = 0;
        for (double e : blocks) {
            if (BlockLoudness(e) > gate) {
                sum += e;
                ++used;
            }
        }
        return used ? sum / double(used) : 0.0;
    };
    const double absolute = gatedMean(-70.0);
    if (absolute <= 0.0) return -120.0;
    const double relativeGate = BlockLoudness(absolute) - 10.0;
    // A first mean of -20 puts the gate at -30. For a mean of -65 it would be -75, so the absolute
    // gate of -70 still holds.
    return BlockLoudness(gatedMean(std::max(-70.0, relativeGate)));
}

std::vector<float> TruePeakEnvelope(const std::vector<float>& channel, float floor) {
    const auto& taps = Taps().taps;
    const long n = static_cast<long>(channel.size());
    std::vector<float> peaks(channel.size());
    // No point between samples exceeds the loudest sample in reach times the largest sum of
    // absolute weights; where that stays under `floor` the filter is not run.
    float reach = 0.0f;
    for (const auto& phase : taps) {
        float sum = 0.0f;
        for (float t : phase) sum += std::fabs(t);
        // Taken over all phases, so the bound holds for whichever quarter point is highest.
        reach = std::max(reach, sum);
    }
    std::deque<long> window;  // indices of the loudest samples within the taps' reach
    auto magnitude = [&](long i) { return std::fabs(channel[static_cast<size_t>(i)]); };
    for (long i = 0, next = 0; i < n; ++i) {
        const long first = i - kHalfTaps + 1;
        // `next` only moves forward, so a sample enters the window once. Magnitudes fall from
        // front to back, which keeps the loudest sample in reach at the front.
        for (; next < std::min(n, first + 2 * kHalfTaps); ++next) {
            while (!window.empty() && magnitude(window.back()) <= magnitude(next))
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() < first) window.pop_front();
        float peak = magnitude(i);
        // With a floor of 0 this is never true, and the filter runs for each sample.
        if (magnitude(window.front()) * reach < floor) {
            peaks[static_cast<size_t>(i)] = peak;
            continue;
        }
        // Phase 0 is the sample itself, already in `peak`; the others lie a quarter, half and
        // three quarters of the way to the next sample.
        for (int p = 1; p < kPhases; ++p) {
            float v = 0.0f;
            if (first >= 0 && first + 2 * kHalfTaps <= n) {
                const float* x = channel.data() + first;
                for (int j = 0; j < 2 * kHalfTaps; ++j) v += x[j] * taps[p][j];
            } else {
                // Near the ends some taps fall outside the channel; they count as silence.
                for (int j = 0; j < 2 * kHalfTaps; ++j) {
                    const long at = first + j;
                    if (at >= 0 && at < n) v += channel[static_cast<size_t>(at)] * taps[p][j];
                }
            }
            peak = std::max(peak, std::fabs(v));
        }
        peaks[static_cast<size_t>(i)] = peak;
    }
    return peaks;
}

double TruePeak(const StereoBuffer& buffer, float floor) {
    double peak = 0.0;
    for (const auto* channel : {&buffer.left, &buffer.right}) {
        const std::vector<float> env = TruePeakEnvelope(*channel, floor);
        // max_element on an empty range returns its end, which must not be read.
        if (!env.empty()) peak = std::max(peak, double(*std::max_element(env.begin(), env.end())));
    }
    return peak;
}

}  // namespace MusicGen
