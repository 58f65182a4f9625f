/*
 * Effects that run over whole stereo buffers. Reverb and PingPongDelay leave the send alone and
 * return a wet buffer of the same length, so a tail beyond the end is cut off; MonoBass and Limit
 * rewrite the buffer they are given. Filters and delay lines start silent on each call, so nothing
 * carries over between buffers. Limit takes per-sample peaks from TruePeakEnvelope and turns them
 * into one gain curve for both channels.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "Dsp.h"
#include "Loudness.h"

namespace MusicGen {

namespace {

// Delay line that feeds its output back through a one-pole low-pass, so each repeat is darker than
// the last. The size must not be zero.
class Comb {
public:
    explicit Comb(size_t size) : buffer_(size, 0.0f) {}
    float Process(float in, float feedback, float damp) {
        // The slot is read before it is overwritten, which makes the delay exactly the buffer's
        // length.
        float out = buffer_[pos_];
        store_ = out * (1.0f - damp) + store_ * damp;
        buffer_[pos_] = in + store_ * feedback;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    float store_ = 0.0f;
};

// Repeats its input once per buffer length, each time at half the strength, and subtracts the
// direct input. In series these thicken the separate echoes of the combs.
class Allpass {
public:
    explicit Allpass(size_t size) : buffer_(size, 0.0f) {}
    float Process(float in) {
        float delayed = buffer_[pos_];
        float out = delayed - in;
        buffer_[pos_] = in + delayed * 0.5f;
        if (++pos_ == buffer_.size()) pos_ = 0;
        return out;
    }

private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

// `out` must already be as long as `in`. `spread` lengthens each delay line by that many samples,
// so two channels with different spreads do not echo in step.
void ReverbChannel(const std::vector<float>& in, std::vector<float>& out, size_t spread, float room,
                   float damp) {
    // Lengths in samples, about 25 to 37 ms for the combs; they differ so that the repeats do not
    // pile up at one moment.
    static constexpr size_t kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr size_t kAllpasses[] = {556, 441, 341, 225};
    std::vector<Comb> combs;
    for (size_t c : kCombs) combs.emplace_back(c + spread);
    std::vector<Allpass> allpasses;
    for (size_t a : kAllpasses) allpasses.emplace_back(a + spread);
    // Room 0..1 gives 0.7..0.98. At 1 or more the loops would no longer die away.
    const float feedback = 0.7f + 0.28f * room;
    const float dampening = 0.05f + 0.5f * damp;
    Svf highPass;
    highPass.Set(250.0f, 0.0f);
    for (size_t i = 0; i < in.size(); ++i) {
        // Bass is kept out of the room, and the small factor makes up for eight combs being
        // summed, each building up through its feedback.
        float x = highPass.Process(in[i]).high * 0.03f;
        float sum = 0.0f;
        for (auto& comb : combs) sum += comb.Process(x, feedback, dampening);
        for (auto& allpass : allpasses) sum = allpass.Process(sum);
        out[i] = sum;
    }
}

}  // namespace

StereoBuffer Reverb(const StereoBuffer& send, float room, float damp) {
    StereoBuffer wet(send.Frames());
    ReverbChannel(send.left, wet.left, 0, room, damp);
    ReverbChannel(send.right, wet.right, 23, room, damp);
    return wet;
}

StereoBuffer PingPongDelay(const StereoBuffer& send, float seconds, float feedback) {
    StereoBuffer wet(send.Frames());
    // At least one sample, since the loop reads and writes slot 0 even for a very short time. 0.25
    // s gives 11025.
    const size_t size = std::max<size_t>(1, static_cast<size_t>(seconds * kSampleRate));
    std::vector<float> lineL(size, 0.0f), lineR(size, 0.0f);
    Svf toneL, toneR;
    toneL.Set(3500.0f, 0.0f);
    toneR.Set(3500.0f, 0.0f);
    size_t pos = 0;
    for (size_t i = 0; i < send.Frames(); ++i) {
        const float outL = lineL[pos], outR = lineR[pos];
        const float mono = 0.5f * (send.left[i] + send.right[i]);
        // The input enters on the left and bounces across on each repeat.
        lineL[pos] = mono + toneL.Process(outR).low * feedback;
        // The right line is fed only by the left one's output. At feedback 0.5 a click is heard
        // left after one delay, right after two at about half, left after three at about a
        // quarter, duller at each crossing.
        lineR[pos] = toneR.Process(outL).low * feedback;
        wet.left[i] = outL;
        wet.right[i] = outR;
        if (++pos == size) pos = 0;
    }
    return wet;
}

void MonoBass(StereoBuffer& buffer, float hz) {
    Svf first, second;
    first.Set(hz, 0.0f);
    second.Set(hz, 0.0f);
    for (size_t i = 0; i < buffer.Frames(); ++i) {
        const float mid = 0.5f * (buffer.left[i] + buffer.right[i]);
        // Two high-passes in series make the side fall by 24 dB per octave below hz. The side is
        // added left and subtracted right, so the mono sum does not change.
        const float s =
            second.Process(first.Process(0.5f * (buffer.left[i] - buffer.right[i])).high).high;
        buffer.left[i] = mid + s;
        buffer.right[i] = mid - s;
    }
}

void Limit(StereoBuffer& buffer, float ceiling, bool circular) {
    const size_t n = buffer.Frames();
    if (n == 0) return;
    const size_t look = kSampleRate / 200;  // 5 ms
    // What the signal reaches between samples counts, as a player's converter sees it.
    std::vector<float> need = TruePeakEnvelope(buffer.left, ceiling);
    const std::vector<float> right = TruePeakEnvelope(buffer.right, ceiling);
    for (size_t i = 0; i < n; ++i) {
        const float peak = std::max(need[i], right[i]);
        // With a ceiling of 0.9 a peak of 1.2 needs a gain of 0.75. The louder channel decides for
        // both, which keeps the stereo image still.
        need[i] = peak > ceiling ? ceiling / peak : 1.0f;
    }
    auto at = [&](long i) -> float {
        // % keeps the sign of a negative index, hence the second step: with n = 10, -3 becomes 7.
        if (circular) return need[static_cast<size_t>(((i % long(n)) + long(n)) % long(n))];
        return (i < 0 || i >= long(n)) ? 1.0f : need[static_cast<size_t>(i)];
    };
    // Smallest gain needed within the look-ahead window around each sample (sliding minimum).
    const long w = static_cast<long>(look);
    std::vector<float> minimum(n);
    std::deque<long> window;
    // The deque holds indices whose needs rise from front to back, so the front is the window's
    // minimum. Starting at -w and running w past the end gives each centre its full window, and as
    // an index enters and leaves once, the time grows only with n.
    for (long i = -w; i < long(n) + w; ++i) {
        while (!window.empty() && at(window.back()) >= at(i)) window.pop_back();
        window.push_back(i);
        const long centre = i - w;
        while (window.front() < centre - w) window.pop_front();
        if (centre >= 0) minimum[static_cast<size_t>(centre)] = at(window.front());
    }
    // A centred moving average of the minimum never rises above the need at a peak.
    std::vector<float> gain(n);
    // Double, because float rounding errors would build up over a whole file of adding and
    // subtracting.
    double sum = 0.0;
    // Past the ends of a file the window's edge value carries on, so a peak near the start
    // or the end is met by a gain that is already down.
    auto minAt = [&](long i) -> float {
        if (circular) return minimum[static_cast<size_t>(((i % long(n)) + long(n)) % long(n))];
        return minimum[static_cast<size_t>(std::clamp(i, 0L, long(n) - 1))];
    };
    // Each minimum within w samples of a peak already includes that peak, so the mean of these 441
    // values cannot exceed the gain the peak needs.
    for (long i = -w; i <= w; ++i) sum += minAt(i);
    for (long i = 0; i < long(n); ++i) {
        gain[static_cast<size_t>(i)] = static_cast<float>(sum / double(2 * w + 1));
        sum += minAt(i + w + 1) - minAt(i - w);
    }
    // Slow release: the gain recovers over about 80 ms; a loop runs round twice to settle.
    const float release = 1.0f - std::exp(-1.0f / (0.08f * kSampleRate));
    float g = 1.0f;
    const int passes = circular ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t i = 0; i < n; ++i) {
            // A falling gain is followed at once, as it is already smoothed; a rising one only at
            // the release rate. The curve is overwritten in the last pass alone, so the second lap
            // of a loop reads the same targets as the first but starts from the gain left at the
            // end.
            g = std::min(gain[i], g + (1.0f - g) * release);
            if (pass + 1 == passes) gain[i] = g;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        // The gain already brings each sample down to the ceiling; the clamp catches what rounding
        // leaves above it.
        buffer.left[i] = std::clamp(buffer.left[i] * gain[i], -ceiling, ceiling);
        buffer.right[i] = std::clamp(buffer.right[i] * gain[i], -ceiling, ceiling);
    }
}

}  // namespace MusicGen
