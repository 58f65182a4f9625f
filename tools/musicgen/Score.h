#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace MusicGen {

// Every sound the synthesiser can play; a score names them by their lower-case names.
enum class Instrument {
    Kick,
    Snare,
    Clap,
    Hat,
    OpenHat,
    Crash,
    Tom,
    Rim,
    Riser,
    Swoosh,
    Boom,
    Bass,
    Sub,
    Pad,
    Lead,
    Pluck,
    Arp,
    Bell,
    Stab,
    Blip,
};

// Oscillator shapes of the tonal instruments.
enum class Wave { Saw, Square, Triangle, Sine };

// Tonal instruments take notes; the others take hits written as x, X, o.
bool IsTonal(Instrument instrument);
// Bass-range instruments stay in the centre of the stereo image.
bool IsMono(Instrument instrument);
std::string_view InstrumentName(Instrument instrument);
std::optional<Instrument> FindInstrument(std::string_view name);

// How one instrument sounds; a score's "sound" lines override the defaults.
struct Sound {
    float gain = 0.0f;       // dB
    float pan = 0.0f;        // -1 left .. 1 right
    float width = 0.0f;      // spread of the detuned oscillators, 0..1
    float detune = 0.0f;     // cents between detuned oscillators
    float cutoff = 8000.0f;  // Hz, low-pass
    float resonance = 0.1f;  // 0..1
    float envelope = 0.0f;   // octaves the filter opens on each note
    float attack = 0.005f;   // s
    float decay = 0.2f;      // s; for hits, the length of the hit
    float sustain = 0.8f;    // 0..1
    float release = 0.1f;    // s
    float drive = 0.0f;      // 0..1 soft saturation
    float delay = 0.0f;      // send to the tempo delay, 0..1
    float reverb = 0.0f;     // send to the reverb, 0..1
    float duck = 0.0f;       // how far the kick pushes this instrument down, 0..1
    float pitch = 0.0f;      // semitones (hits) or octaves of the sub oscillator level (bass)
    Wave wave = Wave::Saw;
};

Sound DefaultSound(Instrument instrument);

// One step of a pattern line: silence, a continuation of the previous note, or a new note/hit.
struct Step {
    enum class Kind { Rest, Hold, Hit };
    Kind kind = Kind::Rest;
    std::vector<int> notes;  // MIDI numbers; empty for untuned hits
    float velocity = 0.0f;
};

struct Track {
    std::vector<Step> steps;
    int line = 0;
};

// A named block of bars with one line of steps per instrument.
struct Pattern {
    std::string name;
    int bars = 1;
    int line = 0;
    std::map<Instrument, Track> tracks;
};

struct PatternUse {
    int pattern = 0;    // index into Score::patterns
    int transpose = 0;  // semitones
};

// A stretch of the arrangement that loops its patterns; may sweep the master low-pass.
struct Section {
    std::string name;
    int bars = 1;
    int line = 0;
    std::vector<PatternUse> patterns;
    std::optional<std::pair<float, float>> sweep;  // Hz at the start and at the end
};

// Effects shared by the whole mix.
struct Master {
    float delayBeats = 0.75f;
    float feedback = 0.35f;
    float room = 0.6f;
    float damp = 0.4f;
    float drive = 0.0f;
};

struct Score {
    std::string file;
    std::string title;
    double bpm = 0.0;
    double firstBeat = 0.0;  // s from the start of the file to the first downbeat
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    double tail = 2.0;             // s of decay after the last bar
    bool loop = false;             // the tail wraps into the start so the file repeats seamlessly
    std::optional<double> length;  // s; cuts the file (short effects)
    float loudness = -14.0f;       // integrated loudness of the finished file, LUFS
    Master master;
    std::map<Instrument, Sound> sounds;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;

    double StepSeconds() const { return 60.0 / bpm / stepsPerBeat; }
    double BarSeconds() const { return 60.0 / bpm * beatsPerBar; }
    int Bars() const;
    // Seconds from the first downbeat to the end of the last bar.
    double ArrangementSeconds() const { return Bars() * BarSeconds(); }
    // Length of the rendered file in seconds.
    double Duration() const;
    const Sound& SoundOf(Instrument instrument) const;
};

// A score that cannot be used, with the place that is wrong.
class ScoreError : public std::runtime_error {
public:
    ScoreError(const std::string& file, int line, const std::string& message);
    const std::string file;
    const int line;
};

}  // namespace MusicGen
