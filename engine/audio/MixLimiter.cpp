#include "engine/audio/MixLimiter.h"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {

// The level a peak of `level` comes out at: unchanged up to the knee, then rising ever
// more slowly towards the ceiling.
float Shape(float level) {
    constexpr float span = MixLimiter::kCeiling - MixLimiter::kKnee;
    if (level <= MixLimiter::kKnee) return level;
    return MixLimiter::kKnee + span * std::tanh((level - MixLimiter::kKnee) / span);
}

}  // namespace

MixLimiter::MixLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(std::exp(-1.0f / (kReleaseSeconds * float(std::max(1, sampleRate))))) {}

void MixLimiter::Process(float* samples, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * size_t(channels_);
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            if (!std::isfinite(frame[c])) frame[c] = 0.0f;  // a broken decoder stays silent
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // Instant attack: the envelope is never below the sample it is applied to, so the
        // shaped envelope bounds the output.
        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ <= kKnee) {
            if (envelope_ < 1e-20f) envelope_ = 0.0f;  // no denormals through long silences
            continue;
        }
        const float gain = Shape(envelope_) / envelope_;
        // The clamp only catches the rounding of the last bit.
        for (int c = 0; c < channels_; ++c)
            frame[c] = std::clamp(frame[c] * gain, -kCeiling, kCeiling);
    }
}

}  // namespace Engine::detail
