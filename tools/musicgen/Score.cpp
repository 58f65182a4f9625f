/*
 * Holds the facts about the instruments and the small calculations on a score. One table ties each
 * instrument to its name and its tonal and mono flags, and the lookups by instrument or by name
 * all read it. DefaultSound gives the starting settings, which SoundOf returns for any instrument
 * the score does not override. Score works out bars and duration from its sections, and ScoreError
 * puts file and line in front of its message.
 */
#include "Score.h"

#include <array>

namespace MusicGen {

namespace {

struct InstrumentInfo {
    Instrument instrument;
    std::string_view name;
    bool tonal;
    bool mono;
};

// Needs one row for every Instrument value. A value without a row would pass for a kick in Info
// and make SoundOf throw, because its defaults are built from this table.
constexpr std::array kInstruments{
    InstrumentInfo{Instrument::Kick, "kick", false, true},
    InstrumentInfo{Instrument::Snare, "snare", false, false},
    InstrumentInfo{Instrument::Clap, "clap", false, false},
    InstrumentInfo{Instrument::Hat, "hat", false, false},
    InstrumentInfo{Instrument::OpenHat, "openhat", false, false},
    InstrumentInfo{Instrument::Crash, "crash", false, false},
    InstrumentInfo{Instrument::Tom, "tom", false, false},
    InstrumentInfo{Instrument::Rim, "rim", false, false},
    InstrumentInfo{Instrument::Riser, "riser", false, false},
    InstrumentInfo{Instrument::Swoosh, "swoosh", false, false},
    InstrumentInfo{Instrument::Boom, "boom", false, false},
    InstrumentInfo{Instrument::Bass, "bass", true, true},
    InstrumentInfo{Instrument::Sub, "sub", true, true},
    InstrumentInfo{Instrument::Pad, "pad", true, false},
    InstrumentInfo{Instrument::Lead, "lead", true, false},
    InstrumentInfo{Instrument::Pluck, "pluck", true, false},
    InstrumentInfo{Instrument::Arp, "arp", true, false},
    InstrumentInfo{Instrument::Bell, "bell", true, false},
    InstrumentInfo{Instrument::Stab, "stab", true, false},
    InstrumentInfo{Instrument::Blip, "blip", true, false},
};

// A linear search is enough for so short a table. An instrument that is not listed gets the first
// row, the kick.
const InstrumentInfo& Info(Instrument instrument) {
    for (const auto& info : kInstruments) {
        if (info.instrument == instrument) return info;
    }
    return kInstruments[0];
}

}  // namespace

bool IsTonal(Instrument instrument) { return Info(instrument).tonal; }
bool IsMono(Instrument instrument) { return Info(instrument).mono; }
std::string_view InstrumentName(Instrument instrument) { return Info(instrument).name; }

// Compares the exact spelling, so "openhat" is found and "OpenHat" is not. An unknown name gives
// an empty result, and the caller decides what that means.
std::optional<Instrument> FindInstrument(std::string_view name) {
    for (const auto& info : kInstruments) {
        if (info.name == name) return info.instrument;
    }
    return std::nullopt;
}

// Starts from the member defaults of Sound, and each case sets only what differs. The kick names
// no gain and so stays at 0 dB, and a tonal instrument that names no wave plays a saw. Changing a
// default in Sound therefore also changes every instrument that does not set it here.
Sound DefaultSound(Instrument instrument) {
    Sound s;
    switch (instrument) {
        case Instrument::Kick:
            s.decay = 0.38f;
            s.drive = 0.3f;
            break;
        case Instrument::Snare:
            s.gain = -4.0f;
            s.decay = 0.18f;
            s.reverb = 0.25f;
            break;
        case Instrument::Clap:
            s.gain = -4.0f;
            s.decay = 0.16f;
            s.reverb = 0.3f;
            break;
        case Instrument::Hat:
            s.gain = -11.0f;
            // For hits, decay is the length of the sound, so the closed hat is far shorter than
            // the open one, and the two lean to opposite sides.
            s.decay = 0.045f;
            s.pan = 0.15f;
            break;
        case Instrument::OpenHat:
            s.gain = -12.0f;
            s.decay = 0.22f;
            s.pan = -0.15f;
            break;
        case Instrument::Crash:
            s.gain = -11.0f;
            s.decay = 1.6f;
            s.width = 0.8f;
            s.reverb = 0.2f;
            break;
        case Instrument::Tom:
            s.gain = -5.0f;
            s.decay = 0.3f;
            s.reverb = 0.2f;
            break;
        case Instrument::Rim:
            s.gain = -10.0f;
            s.decay = 0.05f;
            s.pan = -0.25f;
            s.delay = 0.2f;
            break;
        case Instrument::Riser:
            s.gain = -10.0f;
            s.width = 0.7f;
            s.reverb = 0.3f;
            break;
        case Instrument::Swoosh:
            s.gain = -6.0f;
            s.width = 0.8f;
            s.reverb = 0.2f;
            break;
        case Instrument::Boom:
            s.decay = 1.2f;
            s.width = 0.6f;
            s.reverb = 0.25f;
            break;
        case Instrument::Bass:
            s.gain = -5.0f;
            s.cutoff = 500.0f;
            // Two octaves above the 500 Hz cutoff is 2000 Hz, the furthest this envelope opens the
            // filter.
            s.envelope = 2.0f;
            s.decay = 0.18f;
            s.sustain = 0.5f;
            s.release = 0.05f;
            s.drive = 0.3f;
            s.duck = 0.5f;
            s.pitch = 0.6f;
            break;
        case Instrument::Sub:
            s.gain = -4.0f;
            s.wave = Wave::Sine;
            s.release = 0.06f;
            s.duck = 0.6f;
            break;
        case Instrument::Pad:
            s.gain = -13.0f;
            s.width = 0.9f;
            s.detune = 14.0f;
            s.cutoff = 2200.0f;
            // The slow attack and long release let one chord swell into the next instead of
            // starting sharply.
            s.attack = 0.35f;
            s.decay = 0.5f;
            s.sustain = 0.85f;
            s.release = 0.9f;
            s.reverb = 0.45f;
            s.duck = 0.6f;
            break;
        case Instrument::Lead:
            s.gain = -10.0f;
            s.width = 0.5f;
            s.detune = 9.0f;
            s.cutoff = 2600.0f;
            s.envelope = 1.5f;
            s.attack = 0.005f;
            s.decay = 0.25f;
            s.sustain = 0.7f;
            s.release = 0.15f;
            s.delay = 0.25f;
            s.reverb = 0.2f;
            s.duck = 0.2f;
            break;
        case Instrument::Pluck:
        // Pluck and arp share one sound until a score overrides one of them. With no sustain, a
        // held note dies away after its decay, and three octaves above 900 Hz open the filter to
        // 7200 Hz.
        case Instrument::Arp:
            s.gain = -12.0f;
            s.width = 0.6f;
            s.detune = 7.0f;
            s.cutoff = 900.0f;
            s.envelope = 3.0f;
            s.decay = 0.16f;
            s.sustain = 0.0f;
            s.release = 0.12f;
            s.delay = 0.35f;
            s.reverb = 0.25f;
            s.duck = 0.3f;
            s.wave = Wave::Square;
            break;
        case Instrument::Bell:
            s.gain = -13.0f;
            s.width = 0.4f;
            s.decay = 1.2f;
            s.sustain = 0.0f;
            s.release = 0.6f;
            s.reverb = 0.4f;
            s.delay = 0.2f;
            s.wave = Wave::Sine;
            break;
        case Instrument::Stab:
            s.gain = -12.0f;
            s.width = 0.7f;
            s.detune = 12.0f;
            s.cutoff = 1400.0f;
            s.envelope = 2.0f;
            s.decay = 0.12f;
            s.sustain = 0.2f;
            s.release = 0.1f;
            s.reverb = 0.3f;
            s.duck = 0.3f;
            break;
        case Instrument::Blip:
            s.gain = -6.0f;
            s.decay = 0.12f;
            s.sustain = 0.0f;
            s.release = 0.04f;
            s.wave = Wave::Square;
            s.cutoff = 5000.0f;
            s.pitch = -12.0f;
            break;
    }
    return s;
}

// Without sections the sum is 0, and so is the arrangement's length in seconds.
int Score::Bars() const {
    int bars = 0;
    for (const auto& section : sections) bars += section.bars;
    return bars;
}

// A set length wins over everything, even for a loop. Otherwise 8 bars of 4 beats at 120 bpm last
// 16 s: a loop is exactly that long, while a one-shot with a first beat at 0.5 s and a tail of 2 s
// lasts 18.5 s.
double Score::Duration() const {
    if (length) return *length;
    if (loop) return ArrangementSeconds();
    return firstBeat + ArrangementSeconds() + tail;
}

// The defaults are built on the first call and kept until the program ends, so a reference to one
// stays valid. A reference to an override lives only as long as its entry in this score's map.
const Sound& Score::SoundOf(Instrument instrument) const {
    static const std::map<Instrument, Sound> defaults = [] {
        std::map<Instrument, Sound> all;
        for (const auto& info : kInstruments) all[info.instrument] = DefaultSound(info.instrument);
        return all;
    }();
    auto it = sounds.find(instrument);
    return it != sounds.end() ? it->second : defaults.at(instrument);
}

// The text reads like "song.txt:12: message", while file and line are also kept apart for callers
// that want them.
ScoreError::ScoreError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
      file(file),
      line(line) {}

}  // namespace MusicGen
