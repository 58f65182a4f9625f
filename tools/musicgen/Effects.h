#pragma once

#include <cstddef>
#include <vector>

namespace MusicGen {

// Two channels of float samples at the project's sample rate.
struct StereoBuffer {
    std::vector<float> left, right;
    explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t Frames() const { return left.size(); }
};

// Dense stereo room (parallel combs into allpasses) applied to a send; returns the wet signal.
StereoBuffer Reverb(const StereoBuffer& send, float room, float damp);

// Ping-pong echo with a darkening feedback path; returns the wet signal.
StereoBuffer PingPongDelay(const StereoBuffer& send, float seconds, float feedback);

// Removes the low end of the side signal so the bass stays mono.
void MonoBass(StereoBuffer& buffer, float hz);

// Look-ahead limiter on the true (oversampled) peak; when circular, the file's end and
// start are one continuous signal.
void Limit(StereoBuffer& buffer, float ceiling, bool circular);

}  // namespace MusicGen
