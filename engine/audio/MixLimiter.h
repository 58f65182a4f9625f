#pragma once
// Keeps the finished mix of all sources inside full scale without look-ahead: below the
// knee it passes samples untouched; above it, a gain that follows the loudest channel at
// once and recovers slowly bends the level towards the ceiling, which it never reaches.
#include <cstddef>

namespace Engine::detail {

class MixLimiter {
public:
    // Up to `knee` (one mastered source at full volume) nothing changes.
    static constexpr float kKnee = 0.891f;    // -1 dBFS
    static constexpr float kCeiling = 0.98f;  // -0.18 dBFS
    static constexpr float kReleaseSeconds = 0.25f;

    MixLimiter(int sampleRate, int channels);
    // Limits interleaved float frames in place; state carries over from call to call.
    void Process(float* samples, size_t frames);
    // The level of the loudest recent peak that the gain is following.
    float envelope() const { return envelope_; }

private:
    int channels_;
    float release_;  // per-sample decay of the envelope
    float envelope_ = 0.0f;
};

}  // namespace Engine::detail
