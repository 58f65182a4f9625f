/*
 * Renders one note event into its own stereo buffer, computing it sample by sample from
 * oscillators, noise, filters and envelopes. RenderVoice picks one of five generators by
 * instrument, and each sizes its buffer from the sound's decay or the held length plus a tail.
 * Oscillators, filters and envelopes are local to the call, so events share no sound state and can
 * be rendered in any order. Randomness comes from the event's seed alone. The event's start is not
 * read here; placing the buffer in time is left to the caller.
 */
#include "Voices.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace MusicGen {

namespace {

// Negative times count as zero, since converting a negative double to size_t is undefined.
size_t Frames(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kSampleRate); }

// Falls to about 5% (e to the -3) when t reaches seconds.
float Decay(float t, float seconds) { return std::exp(-3.0f * t / seconds); }

// Constant-power gains of a position from -1 (left) to 1 (right).
void PanGains(float position, float& left, float& right) {
    // The clamp keeps both square roots real. The centre gives 0.7071 on each side, and the
    // squares always add up to 1.
    const float p = std::clamp(position, -1.0f, 1.0f);
    left = std::sqrt(0.5f * (1.0f - p));
    right = std::sqrt(0.5f * (1.0f + p));
}

float Osc(Oscillator& osc, Wave wave, float hz) {
    switch (wave) {
        case Wave::Saw:
            return osc.Saw(hz);
        case Wave::Square:
            return osc.Square(hz);
        case Wave::Triangle:
            return osc.Triangle(hz);
        case Wave::Sine:
            return osc.Sine(hz);
    }
    return 0.0f;
}

// Copies without detune would only double the same pitch, so one is enough then. Instruments not
// listed get one oscillator whatever their detune.
int OscillatorsPerNote(Instrument instrument, const Sound& s) {
    if (s.detune <= 0.0f) return 1;
    switch (instrument) {
        case Instrument::Pad:
            return 3;
        case Instrument::Lead:
        case Instrument::Pluck:
        case Instrument::Arp:
        case Instrument::Stab:
        case Instrument::Bell:
            return 2;
        default:
            return 1;
    }
}

// Subtractive voice: detuned oscillators spread across the stereo field into a low-pass.
StereoBuffer Tonal(const NoteEvent& e, const Sound& s) {
    const bool mono = IsMono(e.instrument);
    // Room for the release to fade: length 0.5 s and release 0.2 s give 0.5 + 0.32 + 0.01 = 0.83
    // s.
    const size_t frames = Frames(e.length + s.release * 1.6 + 0.01);
    StereoBuffer out(frames);
    const int per = OscillatorsPerNote(e.instrument, s);
    // State of one oscillator of one note. Despite its name, ratio holds the detuned frequency in
    // hertz, and phase serves only the bell.
    struct Partial {
        Oscillator osc, sub, mod;
        float ratio = 0.0f, gainL = 0.0f, gainR = 0.0f, phase = 0.0f;
    };
    Noise noise(e.seed);
    std::vector<Partial> partials;
    for (int note : e.notes) {
        for (int j = 0; j < per; ++j) {
            // Runs from -1 to 1: three oscillators get -1, 0, 1 and two get -1, 1. The same value
            // sets detune and pan, so the flat copy sits left and the sharp one right.
            const float spread = per > 1 ? 2.0f * j / (per - 1) - 1.0f : 0.0f;
            Partial p;
            // Detune is in cents; 12 cents at spread 1 multiplies the frequency by 2^0.01, about
            // 1.007.
            p.ratio = std::exp2(s.detune * spread / 1200.0f) * MidiToHz(float(note));
            PanGains(mono ? 0.0f : spread * s.width, p.gainL, p.gainR);
            // Start phases drawn from the seed keep the copies from starting aligned, yet repeat
            // on the next render.
            if (!mono) p.osc.SetPhase(0.5f + 0.5f * noise.Next());
            partials.push_back(p);
        }
    }
    // Partials with unrelated phases add in power, so the square root keeps chords about as loud
    // as single notes: 3 notes with 2 oscillators each give 0.41.
    const float norm = 1.0f / std::sqrt(float(partials.size()));
    Envelope amp(s.attack, s.decay, s.sustain, s.release, e.length);
    Svf filterL, filterR;
    const bool filtered = e.instrument != Instrument::Bell && e.instrument != Instrument::Sub;
    // For a blip, pitch is a glide in semitones, turned into octaves here.
    const float glide = e.instrument == Instrument::Blip ? s.pitch / 12.0f : 0.0f;
    float panL, panR;
    PanGains(mono ? 0.0f : s.pan, panL, panR);
    const float level = e.velocity * DbToGain(s.gain) * norm;
    Decayer bellIndex(s.decay * 0.6f, 2.5f);
    for (size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kSampleRate;
        const float index = bellIndex.Next();
        // Coefficients are refreshed every 32 samples to save work; sample 0 is included, so the
        // filters are set before their first use.
        if (filtered && i % 32 == 0) {
            const float open = s.envelope * Decay(t, s.decay * 1.5f);
            // The envelope amount is in octaves. At t = 0 a cutoff of 1000 Hz with envelope 2 and
            // velocity 0.5 gives 1000 * 4 * 0.8 = 3200 Hz.
            const float cutoff = s.cutoff * std::exp2(open) * (0.6f + 0.4f * e.velocity);
            filterL.Set(cutoff, s.resonance);
            filterR.Set(cutoff, s.resonance);
        }
        // The glide is complete at t = decay and then holds: a pitch of 12 ends at double the
        // frequency.
        const float bend = glide != 0.0f ? std::exp2(glide * std::min(1.0f, t / s.decay)) : 1.0f;
        float l = 0.0f, r = 0.0f;
        for (auto& p : partials) {
            const float hz = p.ratio * bend;
            float v;
            if (e.instrument == Instrument::Bell) {
                // Phase modulation: a sine at 3.5 times the note shifts the carrier's phase. The
                // uneven ratio gives the clangy overtones of a bell, and index sets how strong
                // they are.
                const float m = p.mod.Sine(hz * 3.5f) * index;
                p.phase += hz / kSampleRate;
                if (p.phase >= 1.0f) p.phase -= 1.0f;
                v = std::sin(2.0f * kPi * p.phase + m);
            } else {
                v = Osc(p.osc, s.wave, hz);
                // For the bass, pitch is the level of a sine one octave down, not a transposition.
                if (e.instrument == Instrument::Bass) v += s.pitch * p.sub.Sine(hz * 0.5f);
            }
            l += v * p.gainL;
            r += v * p.gainR;
        }
        if (filtered) {
            l = filterL.Process(l).low;
            // Mono partials are panned to the centre, so both sides are equal and the left result
            // can stand for both.
            r = mono ? l : filterR.Process(r).low;
        }
        const float a = amp.Next() * level;
        // Clipping comes before the pan gain, so the amount of distortion does not change with
        // position.
        out.left[i] = SoftClip(l * a, s.drive) * panL;
        out.right[i] = SoftClip((mono ? l : r) * a, s.drive) * panR;
    }
    return out;
}

// A sine whose pitch drops to its base, with a short burst of high-passed noise for the attack.
// Pitch is in semitones around 48 Hz, so 12 gives 96 Hz. The output is centred and ignores the
// sound's pan.
StereoBuffer Kick(const NoteEvent& e, const Sound& s) {
    const size_t frames = Frames(s.decay * 1.6);
    StereoBuffer out(frames);
    Noise noise(e.seed);
    Svf click;
    click.Set(3000.0f, 0.0f);
    const float base = 48.0f * std::exp2(s.pitch / 12.0f);
    float phase = 0.0f;
    const float level = e.velocity * DbToGain(s.gain);
    Decayer sweep(3.0f * 0.028f, 170.0f), body(s.decay), snap(3.0f * 0.002f, 0.35f);
    for (size_t i = 0; i < frames; ++i) {
        // Adding up the momentary frequency keeps the wave continuous while the pitch falls;
        // computing sin(2 pi f t) with a changing f would distort the sweep.
        phase += (base + sweep.Next()) / kSampleRate;
        if (phase >= 1.0f) phase -= 1.0f;
        float v = std::sin(2.0f * kPi * phase) * body.Next();
        v += click.Process(noise.Next()).high * snap.Next();
        v = SoftClip(v * level, s.drive);
        out.left[i] = out.right[i] = v * 0.7071f;
    }
    return out;
}

// Noise through a filter with an envelope: the common shape of snares, claps, hats and crashes.
StereoBuffer NoiseHit(const NoteEvent& e, const Sound& s) {
    const size_t frames = Frames(s.decay * 1.5 + 0.03);
    StereoBuffer out(frames);
    // The right channel needs its own seed to be a different noise; only the crash mixes it in.
    Noise noiseL(e.seed), noiseR(e.seed * 7919u + 13u);
    Svf bandL, bandR, highL, highR;
    float centre = 1000.0f, toneHz = 0.0f, toneLevel = 0.0f;
    float resonance = 0.2f;
    switch (e.instrument) {
        case Instrument::Snare:
            centre = 1800.0f;
            toneHz = 190.0f;
            toneLevel = 0.6f;
            break;
        case Instrument::Clap:
            centre = 1300.0f;
            resonance = 0.5f;
            break;
        case Instrument::Hat:
        case Instrument::OpenHat:
            centre = 8500.0f;
            break;
        case Instrument::Crash:
            centre = 5000.0f;
            break;
        case Instrument::Rim:
            centre = 2500.0f;
            toneHz = 1700.0f;
            toneLevel = 0.8f;
            resonance = 0.7f;
            break;
        default:
            break;
    }
    // Pitch moves filter and drum tone together, in semitones; a toneHz of 0 stays 0.
    centre *= std::exp2(s.pitch / 12.0f);
    toneHz *= std::exp2(s.pitch / 12.0f);
    bandL.Set(centre, resonance);
    bandR.Set(centre, resonance);
    highL.Set(centre * 0.5f, 0.0f);
    highR.Set(centre * 0.5f, 0.0f);
    Oscillator tone, tone2;
    float panL, panR;
    PanGains(s.pan, panL, panR);
    const float level = e.velocity * DbToGain(s.gain) * 1.6f;
    Decayer tail(s.decay), knock(3.0f * 0.04f, toneLevel);
    for (size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kSampleRate;
        float env = tail.Next();
        if (e.instrument == Instrument::Clap) {
            // Three quick slaps before the tail.
            const float slap = std::fmod(t, 0.011f);
            // The slaps start at 0, 11 and 22 ms. At t = 15 ms, slap is 4 ms and env about 0.26;
            // from 33 ms on the tail restarts at full level.
            env = t < 0.033f ? std::exp(-slap / 0.003f) : Decay(t - 0.033f, s.decay);
        }
        const float nl = noiseL.Next();
        // Width blends from the same noise on both sides at 0 to independent noise at 1.
        const float nr = e.instrument == Instrument::Crash
                             ? nl * (1.0f - s.width) + noiseR.Next() * s.width
                             : nl;
        auto shape = [&](Svf& band, Svf& high, float n) {
            const auto b = band.Process(n);
            // The high-pass at half the centre frequency removes the rumble that the band output
            // lets through.
            return high.Process(b.band + 0.5f * b.high).high;
        };
        float l = shape(bandL, highL, nl) * env;
        float r = shape(bandR, highR, nr) * env;
        if (toneLevel > 0.0f) {
            // Two sines at an uneven ratio resemble a drum skin: a snare at pitch 0 sounds 190 and
            // 332.5 Hz. They fade with knock and are added after env, so the noise envelope does
            // not touch them.
            const float body =
                (tone.Sine(toneHz) + 0.6f * tone2.Sine(toneHz * 1.75f)) * knock.Next();
            l += body;
            r += body;
        }
        out.left[i] = SoftClip(l * level, s.drive) * panL;
        out.right[i] = SoftClip(r * level, s.drive) * panR;
    }
    return out;
}

// A sine that bends down towards 120 Hz, shifted by pitch in semitones.
StereoBuffer Tom(const NoteEvent& e, const Sound& s) {
    const size_t frames = Frames(s.decay * 1.5);
    StereoBuffer out(frames);
    const float base = 120.0f * std::exp2(s.pitch / 12.0f);
    float phase = 0.0f;
    float panL, panR;
    PanGains(s.pan, panL, panR);
    const float level = e.velocity * DbToGain(s.gain);
    // Velocity and gain enter through body, so the loop has no separate level factor.
    Decayer bend(3.0f * 0.04f, 0.7f), body(s.decay, level);
    for (size_t i = 0; i < frames; ++i) {
        phase += base * (1.0f + bend.Next()) / kSampleRate;
        if (phase >= 1.0f) phase -= 1.0f;
        const float v = std::sin(2.0f * kPi * phase) * body.Next();
        out.left[i] = v * panL;
        out.right[i] = v * panR;
    }
    return out;
}

// Filtered noise whose band moves over the held length: risers, swooshes and explosions.
StereoBuffer Sweep(const NoteEvent& e, const Sound& s) {
    const bool boom = e.instrument == Instrument::Boom;
    // A boom lasts as long as its decay dictates and ignores the held length. The others get 0.08
    // s more, in which a riser fades out.
    const double held = boom ? s.decay * 1.4 : e.length;
    const size_t frames = Frames(held + (boom ? 0.0 : 0.08));
    StereoBuffer out(frames);
    Noise noiseL(e.seed), noiseR(e.seed * 2654435761u + 7u), crackle(e.seed ^ 0x5bd1e995u);
    Svf filterL, filterR;
    float phase = 0.0f;
    const float level = e.velocity * DbToGain(s.gain);
    const float shift = std::exp2(s.pitch / 12.0f);
    Decayer blast(s.decay), fall(3.0f * 0.12f, 60.0f), thumpEnv(s.decay * 0.7f, 1.4f),
        sparkEnv(s.decay * 0.5f, 2.0f);
    for (size_t i = 0; i < frames; ++i) {
        const float t = float(i) / kSampleRate;
        const float x = std::min(1.0f, float(t / held));
        // The envelopes advance on each sample for all three instruments, outside the branches, so
        // their timing does not depend on which branch runs.
        const float blastLevel = blast.Next(), thumpLevel = thumpEnv.Next();
        const float sparkLevel = sparkEnv.Next(), fallHz = fall.Next();
        float from = 350.0f, to = 9000.0f, env = 0.0f, pan = 0.0f;
        if (e.instrument == Instrument::Riser) {
            // The square keeps the rise slow at first: halfway env is 0.05 + 0.95 * 0.25, about
            // 0.29. Past the held time it fades with a 15 ms time constant instead of stopping
            // dead.
            env = 0.05f + 0.95f * x * x;
            if (t > held) env *= std::exp(-(t - float(held)) / 0.015f);
        } else if (e.instrument == Instrument::Swoosh) {
            from = 500.0f;
            to = 7000.0f;
            env = std::sin(kPi * x);
            // Travels from left to right, as far out as width allows; the other two stay centred.
            pan = (2.0f * x - 1.0f) * s.width;
        } else {
            from = 4500.0f;
            to = 160.0f;
            // The 2 ms ramp avoids a click at the start.
            env = blastLevel * std::min(1.0f, t / 0.002f);
        }
        if (i % 32 == 0) {
            // Interpolates by ratio so the sweep sounds even: a riser passes sqrt(350 * 9000),
            // about 1775 Hz, halfway. The square root makes a boom drop faster early, reaching its
            // middle of about 849 Hz at a quarter of its length.
            const float hz = from * std::pow(to / from, boom ? std::sqrt(x) : x) * shift;
            filterL.Set(hz, boom ? 0.1f : 0.55f);
            filterR.Set(hz, boom ? 0.1f : 0.55f);
        }
        const float nl = noiseL.Next();
        const float nr = nl * (1.0f - s.width) + noiseR.Next() * s.width;
        float l = boom ? filterL.Process(nl).low : filterL.Process(nl).band;
        float r = boom ? filterR.Process(nr).low : filterR.Process(nr).band;
        if (boom) {
            // A falling thump under the blast and a few sparks on top.
            phase += (28.0f + fallHz) * shift / kSampleRate;
            if (phase >= 1.0f) phase -= 1.0f;
            const float thump = std::sin(2.0f * kPi * phase) * thumpLevel;
            const float c = crackle.Next();
            // Only rare noise peaks pass, which makes single crackles. They get opposite signs
            // left and right, so they sound wide and cancel in a mono sum.
            const float spark = std::fabs(c) > 0.997f ? c * sparkLevel : 0.0f;
            l = 1.6f * l + thump + spark;
            r = 1.6f * r + thump - spark;
        }
        float gl, gr;
        PanGains(pan, gl, gr);
        // The factor 1.41 makes up for the 0.7071 of a centred pan, so the centre passes at about
        // full level.
        out.left[i] = SoftClip(l * env * level, s.drive) * gl * 1.41f;
        out.right[i] = SoftClip(r * env * level, s.drive) * gr * 1.41f;
    }
    return out;
}

}  // namespace

// An instrument without a case of its own is played by Tonal, so a new drum or effect needs an
// entry here as well as settings in its generator. The returned buffer can be longer than the
// event's length because it includes the tail.
StereoBuffer RenderVoice(const NoteEvent& event, const Sound& sound) {
    switch (event.instrument) {
        case Instrument::Kick:
            return Kick(event, sound);
        case Instrument::Snare:
        case Instrument::Clap:
        case Instrument::Hat:
        case Instrument::OpenHat:
        case Instrument::Crash:
        case Instrument::Rim:
            return NoiseHit(event, sound);
        case Instrument::Tom:
            return Tom(event, sound);
        case Instrument::Riser:
        case Instrument::Swoosh:
        case Instrument::Boom:
            return Sweep(event, sound);
        default:
            return Tonal(event, sound);
    }
}

}  // namespace MusicGen
