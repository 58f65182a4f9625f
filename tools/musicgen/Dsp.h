/*
 * Sound-making parts that work one sample at a time at a fixed 44100 Hz: noise, oscillators, a
 * filter, envelopes and saturation. The classes keep their state between calls and move on by one
 * sample per call, so each sound needs its own instances, called once per output sample. Times are
 * given in seconds and turned into steps or coefficients up front, which leaves little work per
 * sample.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace MusicGen {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;

inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880; fractions of a note work too.
inline float MidiToHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

// Small deterministic white-noise source.
class Noise {
public:
    // A state of zero would stay zero through the shifts below, so seed 0 is replaced by 1 and
    // gives the same sequence as seed 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state onto -1..1; 2^31 becomes 0.
        return static_cast<float>(state_) * (2.0f / 4294967296.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// Band-limited oscillator (polyBLEP) with a phase in 0..1.
class Oscillator {
public:
    // The value is not wrapped, so it must already lie in 0..1, which the wave formulas rely on.
    void SetPhase(float phase) { phase_ = phase; }
    float Saw(float hz) {
        // The part of a cycle covered by one sample: 441 Hz gives 0.01, or 100 samples per cycle.
        const float dt = hz / kSampleRate;
        float v = 2.0f * phase_ - 1.0f - Blep(phase_, dt);
        Advance(dt);
        return v;
    }
    float Square(float hz) {
        const float dt = hz / kSampleRate;
        // The square rises at phase 0 and falls at 0.5. Shifting by half a cycle puts the fall at
        // 0, where Blep can smooth it too, with the opposite sign.
        float half = phase_ + 0.5f;
        if (half >= 1.0f) half -= 1.0f;
        float v = (phase_ < 0.5f ? 1.0f : -1.0f) + Blep(phase_, dt) - Blep(half, dt);
        Advance(dt);
        return v;
    }
    float Triangle(float hz) {
        const float dt = hz / kSampleRate;
        // Runs from 1 at phase 0 down to -1 at 0.5 and back; it has corners but no jumps, so no
        // Blep is needed.
        float v = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
        Advance(dt);
        return v;
    }
    float Sine(float hz) {
        float v = std::sin(2.0f * kPi * phase_);
        Advance(hz / kSampleRate);
        return v;
    }

private:
    // Correction for a jump at phase 0, non-zero only within one sample on either side. It climbs
    // to 1 just before the wrap and restarts at -1 just after, so the saw reads 0 at phase 0
    // instead of -1.
    static float Blep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    void Advance(float dt) {
        phase_ += dt;
        // floor also handles a step longer than a whole cycle.
        if (phase_ >= 1.0f) phase_ -= std::floor(phase_);
    }
    float phase_ = 0.0f;
};

// Trapezoidal state-variable filter: low, band and high outputs from one state.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    // Call before Process: the coefficients start at zero, which keeps low and band silent. The
    // filter's memory is not cleared, so the cutoff can move while sound runs.
    void Set(float hz, float resonance) {
        // The tangent grows without bound towards half the sample rate, so the cutoff stops at
        // 19845 Hz.
        hz = std::fmin(std::fmax(hz, 20.0f), 0.45f * kSampleRate);
        const float g = std::tan(kPi * hz / kSampleRate);
        // Damping falls from 2 at resonance 0 to 0.1 at resonance 1; it has to stay above zero or
        // the filter would ring on.
        k_ = 2.0f - 1.9f * resonance;
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    Out Process(float v0) {
        const float v3 = v0 - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        // High is what remains of the input once low and the damped band are taken away.
        return {v2, v1, v0 - k_ * v1 - v2};
    }

private:
    float k_ = 2.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// Attack, decay, sustain while held, then release; exponential segments after the attack.
class Envelope {
public:
    // The factor 0.3 makes a segment cover about 96% of its distance in the given time, since
    // exp(-1/0.3) is about 0.036.
    Envelope(float attack, float decay, float sustain, float release, double holdSeconds)
        : attackStep_(1.0f / (attack * kSampleRate)),
          decayCoef_(std::exp(-1.0f / (decay * 0.3f * kSampleRate))),
          releaseCoef_(std::exp(-1.0f / (release * 0.3f * kSampleRate))),
          sustain_(sustain),
          holdSamples_(static_cast<long>(holdSeconds * kSampleRate)) {}
    float Next() {
        // Tested before the attack, so a note let go early fades from the level it has reached,
        // without a jump.
        if (sample_++ >= holdSamples_) {
            level_ *= releaseCoef_;
        } else if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                attacking_ = false;
            }
        } else {
            level_ = sustain_ + (level_ - sustain_) * decayCoef_;
        }
        return level_;
    }

private:
    float attackStep_, decayCoef_, releaseCoef_, sustain_;
    long holdSamples_;
    long sample_ = 0;
    float level_ = 0.0f;
    bool attacking_ = true;
};

// Rational approximation of tanh, close enough for saturation and much cheaper.
inline float FastTanh(float x) {
    // At x = 3 the formula gives 3 * 36 / 108 = 1, so the cut-off joins without a step.
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// Soft saturation that keeps full scale at full scale; drive 0 leaves the signal alone.
inline float SoftClip(float x, float drive) {
    if (drive <= 0.0f) return x;
    // Drive 1 gives k = 7. Dividing by the curve's value at k brings an input of 1 back to 1,
    // while quieter input is lifted: at drive 0.5, 0.25 becomes about 0.78.
    const float k = 1.0f + 6.0f * drive;
    return FastTanh(k * x) / FastTanh(k);
}

// exp(-3 t / seconds) sample by sample, by repeated multiplication.
class Decayer {
public:
    explicit Decayer(float seconds, float start = 1.0f)
        : value_(start), coef_(std::exp(-3.0f / (seconds * kSampleRate))) {}
    float Next() {
        // The old value is returned, so the first call gives `start` itself; after `seconds` about
        // 5% of it is left.
        const float v = value_;
        value_ *= coef_;
        return v;
    }

private:
    float value_, coef_;
};

}  // namespace MusicGen
