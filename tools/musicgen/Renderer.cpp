/*
 * Turns a score into finished audio. RenderRaw lays the arranged notes and sweeps out in time, and
 * Mix renders each voice, ducks it under the kick, feeds the delay and reverb and filters the sum.
 * Render then folds a loop's tail back or fades a one-shot's end, saturates, searches for the gain
 * that meets the target loudness after limiting, and trims any true peak that is left. The order
 * matters, because each later stage measures or reshapes what the earlier ones made.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"
#include "Loudness.h"
#include "Sequencer.h"
#include "Voices.h"

namespace MusicGen {

namespace {

// How far the kick pushes ducked instruments down at each sample, 0..1.
// A loop's kicks also reach over the seam both ways, as they do when the file repeats.
std::vector<float> KickPump(const std::vector<NoteEvent>& notes, size_t frames, double beat,
                            double loopPeriod) {
    std::vector<float> pump(frames, 0.0f);
    const double recover = 0.3 * beat;
    std::vector<std::pair<double, float>> kicks;
    for (const NoteEvent& e : notes) {
        if (e.instrument != Instrument::Kick) continue;
        kicks.emplace_back(e.start, e.velocity);
        if (loopPeriod > 0.0) {
            // A kick just before the end must still duck the first samples of the loop, so each
            // kick also counts one period earlier and one later.
            kicks.emplace_back(e.start - loopPeriod, e.velocity);
            kicks.emplace_back(e.start + loopPeriod, e.velocity);
        }
    }
    for (const auto& [start, velocity] : kicks) {
        const long first = std::lround(start * kSampleRate);
        // Four recovery times after the kick the push has fallen to about 2 percent, so the rest
        // is dropped. At 120 bpm that is 0.6 s.
        const long last = std::min<long>(long(frames), first + long(recover * 4 * kSampleRate));
        for (long i = std::max(0L, first); i < last; ++i) {
            const double t = double(i - first) / kSampleRate;
            // The 4 ms ramp keeps the ducking from starting with a jump, which would click.
            const double v = t < 0.004 ? t / 0.004 : std::exp(-(t - 0.004) / recover);
            float& p = pump[static_cast<size_t>(i)];
            // Overlapping kicks take the larger value instead of adding up, so the pump never
            // exceeds the strongest velocity.
            p = std::max(p, static_cast<float>(v * velocity));
        }
    }
    return pump;
}

void ApplySweeps(StereoBuffer& mix, const std::vector<SweepEvent>& sweeps) {
    for (const SweepEvent& s : sweeps) {
        Svf left, right;
        const size_t first = static_cast<size_t>(s.start * kSampleRate);
        const size_t last = std::min(mix.Frames(), static_cast<size_t>(s.end * kSampleRate));
        for (size_t i = first; i < last; ++i) {
            // The cutoff moves in equal ratios, not equal steps: from 200 to 3200 Hz it stands at
            // 800 Hz halfway. It is set anew every 32 samples, which spares a power and a filter
            // update per sample.
            if ((i - first) % 32 == 0) {
                const float x = float(i - first) / float(std::max<size_t>(1, last - first));
                const float hz = s.from * std::pow(s.to / s.from, x);
                left.Set(hz, 0.35f);
                right.Set(hz, 0.35f);
            }
            mix.left[i] = left.Process(mix.left[i]).low;
            mix.right[i] = right.Process(mix.right[i]).low;
        }
    }
}

void AddInto(StereoBuffer& to, const StereoBuffer& from, size_t at, float gain) {
    // Clips to the room left in the target; a start at or past its end adds nothing.
    const size_t n = std::min(from.Frames(), to.Frames() > at ? to.Frames() - at : 0);
    for (size_t i = 0; i < n; ++i) {
        to.left[at + i] += from.left[i] * gain;
        to.right[at + i] += from.right[i] * gain;
    }
}

StereoBuffer Mix(const Score& score, const std::vector<NoteEvent>& notes,
                 const std::vector<SweepEvent>& sweeps, size_t frames, double loopPeriod) {
    StereoBuffer dry(frames), delaySend(frames), reverbSend(frames);
    const double beat = 60.0 / score.bpm;
    const std::vector<float> pump = KickPump(notes, frames, beat, loopPeriod);
    for (const NoteEvent& e : notes) {
        const size_t at = static_cast<size_t>(std::lround(e.start * kSampleRate));
        if (at >= frames) continue;
        const Sound& sound = score.SoundOf(e.instrument);
        StereoBuffer voice = RenderVoice(e, sound);
        if (sound.duck > 0.0f) {
            for (size_t i = 0; i < voice.Frames() && at + i < frames; ++i) {
                // A duck of 0.5 under a pump of 0.8 leaves a gain of 0.6. The sends below take the
                // ducked voice, so its echo and reverb dip with it.
                const float g = 1.0f - sound.duck * pump[at + i];
                voice.left[i] *= g;
                voice.right[i] *= g;
            }
        }
        AddInto(dry, voice, at, 1.0f);
        if (sound.delay > 0.0f) AddInto(delaySend, voice, at, sound.delay);
        if (sound.reverb > 0.0f) AddInto(reverbSend, voice, at, sound.reverb);
    }
    const StereoBuffer echo = PingPongDelay(
        delaySend, static_cast<float>(score.master.delayBeats * beat), score.master.feedback);
    // The echo must join the reverb send before Reverb runs, or the repeats would stay dry.
    AddInto(reverbSend, echo, 0, 0.3f);
    const StereoBuffer room = Reverb(reverbSend, score.master.room, score.master.damp);
    AddInto(dry, echo, 0, 0.6f);
    AddInto(dry, room, 0, 0.5f);
    // Runs after echo and room are added, so a sweep filters them together with the voices.
    ApplySweeps(dry, sweeps);
    MonoBass(dry, 150.0f);
    return dry;
}

size_t FramesOf(double seconds) { return static_cast<size_t>(std::lround(seconds * kSampleRate)); }

}  // namespace

StereoBuffer RenderRaw(const Score& score, int repeats) {
    const Sequence once = Arrange(score);
    // A one-shot's period is its whole duration, which already covers the tail or the cut length;
    // a loop's period is the bars alone, and its tail is added once after the last repeat.
    const double period = score.loop ? score.ArrangementSeconds() : score.Duration();
    Sequence all;
    for (int r = 0; r < repeats; ++r) {
        for (NoteEvent e : once.notes) {
            e.start += r * period;
            all.notes.push_back(std::move(e));
        }
        for (SweepEvent s : once.sweeps) {
            s.start += r * period;
            s.end += r * period;
            all.sweeps.push_back(s);
        }
    }
    const double tail = score.loop ? score.tail : 0.0;
    return Mix(score, all.notes, all.sweeps, FramesOf(period * repeats + tail),
               score.loop ? period : 0.0);
}

StereoBuffer Fold(StereoBuffer raw, size_t frames) {
    if (frames == 0) return StereoBuffer();
    // The modulo lets a tail longer than the loop wrap more than once: with 100 frames, sample 250
    // lands on 50.
    for (size_t i = frames; i < raw.Frames(); ++i) {
        raw.left[i % frames] += raw.left[i];
        raw.right[i % frames] += raw.right[i];
    }
    raw.left.resize(frames, 0.0f);
    raw.right.resize(frames, 0.0f);
    return raw;
}

StereoBuffer Render(const Score& score) {
    const size_t frames = FramesOf(score.Duration());
    StereoBuffer mix = RenderRaw(score);
    if (score.loop) {
        mix = Fold(std::move(mix), frames);
    } else {
        mix.left.resize(frames, 0.0f);
        mix.right.resize(frames, 0.0f);
    }
    if (!score.loop) {
        // Counted back from the end, so the very last sample is multiplied by zero and the file
        // stops without a click.
        const size_t fade = std::min(frames, FramesOf(score.length ? 0.03 : 0.05));
        for (size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            mix.left[frames - 1 - i] *= g;
            mix.right[frames - 1 - i] *= g;
        }
    }
    double measured = IntegratedLoudness(mix, kSampleRate);
    // A mix this quiet is as good as silent, and raising it to the target would need an enormous
    // gain.
    if (measured < -100.0) return mix;
    if (score.master.drive > 0.0f) {
        // Saturate at a fixed level, so the drive sounds the same however loud the voices are.
        const float level = DbToGain(static_cast<float>(-12.5 - measured));
        for (size_t i = 0; i < frames; ++i) {
            mix.left[i] = SoftClip(mix.left[i] * level, score.master.drive);
            mix.right[i] = SoftClip(mix.right[i] * level, score.master.drive);
        }
        measured = IntegratedLoudness(mix, kSampleRate);
    }
    // Bring the mix to its target loudness and limit it. The limiter takes more the harder it
    // is driven, so the gain is found by secant steps on the loudness that comes out.
    float gain = DbToGain(static_cast<float>(score.loudness - measured));
    StereoBuffer out;
    double lastGainDb = 0.0, lastLoudness = 0.0;
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass starts again from the unlimited mix, so limiting is never stacked on limiting.
        out = mix;
        for (size_t i = 0; i < frames; ++i) {
            out.left[i] *= gain;
            out.right[i] *= gain;
        }
        Limit(out, kCeiling, score.loop);
        const double loudness = IntegratedLoudness(out, kSampleRate);
        const double missing = score.loudness - loudness;
        if (std::fabs(missing) < 0.15) break;
        const double gainDb = ToDb(gain);
        // Slope is how many dB of loudness one dB of gain brought last time. If 2 dB of gain gave
        // 1 dB, the slope is 0.5 and a missing 0.5 dB asks for 1 dB more. The first pass has
        // nothing to compare with and assumes 1.
        double slope = 1.0;
        if (pass > 0 && std::fabs(gainDb - lastGainDb) > 1e-3)
            slope = std::clamp((loudness - lastLoudness) / (gainDb - lastGainDb), 0.25, 1.0);
        lastGainDb = gainDb;
        lastLoudness = loudness;
        gain *= DbToGain(static_cast<float>(std::clamp(missing / slope, -3.0, 3.0)));
    }
    // The limiter's gain moves between samples; what it lets through above the ceiling
    // there is taken off the whole file.
    const double peak = TruePeak(out, kCeiling);
    if (peak > kCeiling) {
        // A peak of 0.9 gives a trim of about 0.934; the factor 0.999 lands it slightly below the
        // ceiling.
        const float trim = static_cast<float>(0.999 * kCeiling / peak);
        for (size_t i = 0; i < frames; ++i) {
            out.left[i] *= trim;
            out.right[i] *= trim;
        }
    }
    return out;
}

}  // namespace MusicGen
