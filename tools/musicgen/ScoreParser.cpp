/*
 * Reads the text form of a score into a Score, or throws a ScoreError that names the line at
 * fault. LoadScore reads the file and hands its text to ParseScore, which runs a Parser made for
 * that one text. Parser strips comments first, then Parse looks at the first word of each line and
 * passes pattern and arrange blocks to methods that read on to their 'end'. These all move the
 * same index_, which is also where Fail gets its line number. Patterns must come before the
 * sections that play them, since names are looked up at once.
 */
#include "ScoreParser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

namespace MusicGen {

namespace {

// Intervals are semitones above the root and must rise, because Chord checks only the last note
// against the top of the MIDI range.
struct ChordShape {
    std::string_view name;
    std::vector<int> intervals;
};

const std::vector<ChordShape>& ChordShapes() {
    static const std::vector<ChordShape> shapes{
        {"maj", {0, 4, 7}},      {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},
        {"m7", {0, 3, 7, 10}},   {"maj7", {0, 4, 7, 11}},   {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},     {"5", {0, 7, 12}},         {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"madd9", {0, 3, 7, 14}},
    };
    return shapes;
}

// Cuts at any whitespace, so tabs, repeated blanks and the carriage return of a Windows line
// ending disappear. A blank line gives an empty list.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Reads one score line by line and keeps the place for error messages.
class Parser {
public:
    Parser(const std::string& text, const std::string& file) : file_(file) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // A comment starts with '#' at the start of a word; a '#' inside a word is a sharp.
            for (size_t at = 0; at < line.size(); ++at) {
                // "C#4" keeps its sharp because a letter stands before the '#', while everything
                // from the '#' in "x... # intro" is cut. The cast is needed because isspace is
                // undefined for negative characters.
                if (line[at] == '#' &&
                    (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1])))) {
                    line.erase(at);
                    break;
                }
            }
            // Blank and comment-only lines are kept as well, so that the index plus one is still
            // the line number in the file.
            lines_.push_back(line);
        }
        score_.file = file;
    }

    // Settings may come in any order apart from 'steps', and a repeated one replaces the earlier
    // value. Required fields are checked only after the last line. The finished score is moved
    // out, so a Parser can do this once.
    Score Parse() {
        bool haveBpm = false, haveFirstBeat = false, haveArrange = false;
        for (index_ = 0; index_ < lines_.size(); ++index_) {
            auto words = Split(lines_[index_]);
            if (words.empty()) continue;
            const std::string& key = words[0];
            if (key == "title") {
                // The title is cut from the raw line, not from the split words, so the spacing
                // inside it survives.
                auto pos = lines_[index_].find("title") + 5;
                std::string title = lines_[index_].substr(pos);
                // If only blanks follow, nothing is found and the whole text is erased, which
                // leads to the empty-title error.
                title.erase(0, title.find_first_not_of(" \t"));
                title.erase(title.find_last_not_of(" \t\r") + 1);
                if (title.empty()) Fail("title is empty");
                score_.title = title;
            } else if (key == "bpm") {
                score_.bpm = Number(words, 1, 40.0, 300.0);
                haveBpm = true;
            } else if (key == "firstBeat") {
                score_.firstBeat = Number(words, 1, 0.0, 10.0);
                haveFirstBeat = true;
            } else if (key == "steps") {
                // Each pattern is checked against the step count in force when it is read, so a
                // later change would leave earlier patterns with the wrong number of steps.
                if (!score_.patterns.empty()) Fail("'steps' must come before the patterns");
                // The cast drops any fraction, so 4.5 counts as 4.
                score_.stepsPerBeat = static_cast<int>(Number(words, 1, 1.0, 8.0));
            } else if (key == "tail") {
                score_.tail = Number(words, 1, 0.0, 20.0);
            } else if (key == "length") {
                score_.length = Number(words, 1, 0.05, 600.0);
            } else if (key == "loudness") {
                score_.loudness = static_cast<float>(Number(words, 1, -30.0, -3.0));
            } else if (key == "loop") {
                Expect(words, 2);
                if (words[1] != "yes" && words[1] != "no") Fail("loop must be yes or no");
                score_.loop = words[1] == "yes";
            } else if (key == "master") {
                ParseMaster(words);
            } else if (key == "sound") {
                ParseSound(words);
            } else if (key == "pattern") {
                ParsePattern(words);
            } else if (key == "arrange") {
                if (haveArrange) Fail("second arrange block");
                // The block method leaves index_ on its 'end' line, and the loop's own increment
                // then moves past it.
                ParseArrange();
                haveArrange = true;
            } else {
                Fail("unknown keyword '" + key + "'");
            }
        }
        index_ = 0;
        if (score_.title.empty()) Fail("missing field 'title'");
        if (!haveBpm) Fail("missing field 'bpm'");
        if (!haveFirstBeat) Fail("missing field 'firstBeat'");
        if (!haveArrange) Fail("missing field 'arrange'");
        // A loop's duration covers the bars alone, so a lead-in before the first beat would have
        // no room in it.
        if (score_.loop && score_.firstBeat != 0.0)
            Fail("a looping score starts on its first beat");
        return std::move(score_);
    }

private:
    // Reports the line index_ stands on, counted from 1. A caller that wants to blame another line
    // moves index_ there first, which does no harm because the throw ends the parse.
    [[noreturn]] void Fail(const std::string& message) const {
        throw ScoreError(file_, static_cast<int>(index_) + 1, message);
    }

    // The count includes the keyword itself: 'loop' expects 2 words and reports that it takes 1
    // value.
    void Expect(const std::vector<std::string>& words, size_t count) const {
        if (words.size() != count) {
            Fail("'" + words[0] + "' takes " + std::to_string(count - 1) + " value(s)");
        }
    }

    // The whole text must be a number, so "120x" fails because reading stops at the x. A leading
    // plus sign is refused too, as from_chars does not accept one. Both limits themselves are
    // allowed, and the decimal point does not depend on the locale.
    double ToNumber(const std::string& text, double low, double high, const std::string& what) {
        double value = 0.0;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size()) {
            Fail("bad number '" + text + "' for " + what);
        }
        if (value < low || value > high) {
            std::ostringstream message;
            message << what << " " << text << " is outside " << low << ".." << high;
            Fail(message.str());
        }
        return value;
    }

    // The value must be the last word on the line, so "bpm 120 130" is refused instead of losing
    // the 130.
    double Number(const std::vector<std::string>& words, size_t at, double low, double high) {
        Expect(words, at + 1);
        return ToNumber(words[at], low, high, words[0]);
    }

    Instrument InstrumentNamed(const std::string& name) const {
        auto instrument = FindInstrument(name);
        if (!instrument) Fail("unknown instrument '" + name + "'");
        return *instrument;
    }

    // Splits at the first '=' and needs text on both sides. No blanks may stand around the sign,
    // because Split would already have cut the word there.
    std::pair<std::string, std::string> KeyValue(const std::string& word) const {
        auto eq = word.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == word.size()) {
            Fail("expected key=value, got '" + word + "'");
        }
        return {word.substr(0, eq), word.substr(eq + 1)};
    }

    // Settings that are not named keep the value they had, so several master lines add up and the
    // last mention of a key wins.
    void ParseMaster(const std::vector<std::string>& words) {
        for (size_t i = 1; i < words.size(); ++i) {
            auto [key, value] = KeyValue(words[i]);
            Master& m = score_.master;
            if (key == "delay") {
                m.delayBeats = static_cast<float>(ToNumber(value, 0.125, 4.0, key));
            } else if (key == "feedback") {
                m.feedback = static_cast<float>(ToNumber(value, 0.0, 0.9, key));
            } else if (key == "room") {
                m.room = static_cast<float>(ToNumber(value, 0.0, 1.0, key));
            } else if (key == "damp") {
                m.damp = static_cast<float>(ToNumber(value, 0.0, 1.0, key));
            } else if (key == "drive") {
                m.drive = static_cast<float>(ToNumber(value, 0.0, 1.0, key));
            } else {
                Fail("unknown master setting '" + key + "'");
            }
        }
    }

    void ParseSound(const std::vector<std::string>& words) {
        if (words.size() < 2) Fail("'sound' needs an instrument");
        Instrument instrument = InstrumentNamed(words[1]);
        // The defaults go in only the first time an instrument is named. A second 'sound' line
        // finds the entry and builds on the earlier one.
        auto [it, fresh] = score_.sounds.try_emplace(instrument, DefaultSound(instrument));
        Sound& s = it->second;
        // Ties a key to a member of Sound and its allowed range, so a new numeric setting needs
        // only one more row in the table.
        struct Field {
            std::string_view key;
            float Sound::*member;
            double low, high;
        };
        static const Field fields[] = {
            {"gain", &Sound::gain, -40, 12},        {"pan", &Sound::pan, -1, 1},
            {"width", &Sound::width, 0, 1},         {"detune", &Sound::detune, 0, 100},
            {"cutoff", &Sound::cutoff, 20, 20000},  {"resonance", &Sound::resonance, 0, 0.95},
            {"env", &Sound::envelope, 0, 6},        {"attack", &Sound::attack, 0.001, 4},
            {"decay", &Sound::decay, 0.005, 8},     {"sustain", &Sound::sustain, 0, 1},
            {"release", &Sound::release, 0.005, 8}, {"drive", &Sound::drive, 0, 1},
            {"delay", &Sound::delay, 0, 1},         {"reverb", &Sound::reverb, 0, 1},
            {"duck", &Sound::duck, 0, 1},           {"pitch", &Sound::pitch, -36, 36},
        };
        for (size_t i = 2; i < words.size(); ++i) {
            auto [key, value] = KeyValue(words[i]);
            // The wave is a word, not a number, so it is handled before the numeric table, which
            // would report it as an unknown setting.
            if (key == "wave") {
                static const std::pair<std::string_view, Wave> waves[] = {
                    {"saw", Wave::Saw},
                    {"square", Wave::Square},
                    {"triangle", Wave::Triangle},
                    {"sine", Wave::Sine}};
                auto found = std::find_if(std::begin(waves), std::end(waves),
                                          [&](const auto& w) { return w.first == value; });
                if (found == std::end(waves)) Fail("unknown wave '" + value + "'");
                s.wave = found->second;
                continue;
            }
            auto field = std::find_if(std::begin(fields), std::end(fields),
                                      [&](const Field& f) { return f.key == key; });
            if (field == std::end(fields)) Fail("unknown sound setting '" + key + "'");
            // For "gain=-6" the row found is gain with -40..12; -6 lies inside, and the member
            // pointer writes it to s.gain.
            s.*(field->member) = static_cast<float>(ToNumber(value, field->low, field->high, key));
        }
        (void)fresh;
    }

    // Accepts a root with a chord name or single notes joined by plus signs. "A3:m" gives 57, 60,
    // 64, and "C4+E4+G4" gives 60, 64, 67. A single note is simply a list of one.
    std::vector<int> Chord(const std::string& token) const {
        auto colon = token.find(':');
        if (colon != std::string::npos) {
            auto root = ParseNote(std::string_view(token).substr(0, colon));
            if (!root) Fail("bad note '" + token + "'");
            auto quality = std::string_view(token).substr(colon + 1);
            for (const auto& shape : ChordShapes()) {
                if (shape.name != quality) continue;
                std::vector<int> notes;
                for (int interval : shape.intervals) notes.push_back(*root + interval);
                // The last interval is the highest, so this one test covers the chord: "C9:maj"
                // just fits at 127, and "C#9:maj" is refused.
                if (notes.back() > 127) Fail("bad note '" + token + "': too high");
                return notes;
            }
            Fail("unknown chord '" + std::string(quality) + "' in '" + token + "'");
        }
        std::vector<int> notes;
        size_t start = 0;
        // Running up to and including the size makes "C4+" read an empty last piece, which
        // ParseNote refuses. Stopping earlier would let the stray plus pass unnoticed.
        while (start <= token.size()) {
            auto plus = token.find('+', start);
            if (plus == std::string::npos) plus = token.size();
            auto note = ParseNote(std::string_view(token).substr(start, plus - start));
            if (!note) Fail("bad note '" + token + "'");
            notes.push_back(*note);
            start = plus + 1;
        }
        return notes;
    }

    // Tonal lines hold one step per word, since a note name has several characters; hit lines hold
    // one step per character. Steps are added to what the track already has, so a long part can be
    // spread over several lines of the same instrument.
    void AppendSteps(Instrument instrument, const std::vector<std::string>& words,
                     Track& track) const {
        if (IsTonal(instrument)) {
            for (size_t i = 1; i < words.size(); ++i) {
                const std::string& token = words[i];
                // Bar lines only help the reader and add no step.
                if (token == "|") continue;
                Step step;
                if (token == ".") {
                    step.kind = Step::Kind::Rest;
                } else if (token == "-") {
                    step.kind = Step::Kind::Hold;
                } else {
                    std::string body = token;
                    step.velocity = 0.8f;
                    // A closing '!' marks an accent and must come off before the note is read:
                    // "A3:m!" is the chord A3:m at full velocity. A lone '!' leaves an empty body,
                    // which Chord refuses.
                    if (body.back() == '!') {
                        step.velocity = 1.0f;
                        body.pop_back();
                    }
                    step.kind = Step::Kind::Hit;
                    step.notes = Chord(body);
                }
                track.steps.push_back(step);
            }
            return;
        }
        for (size_t i = 1; i < words.size(); ++i) {
            // Blanks between words do not count, so "x... x..." and "x...x..." both give 8 steps.
            for (char c : words[i]) {
                Step step;
                switch (c) {
                    case '|':
                        // Goes on to the next character without reaching the push_back below. A
                        // break here would turn every bar line into a rest.
                        continue;
                    case '.':
                        // A new Step is already a rest.
                        break;
                    case '-':
                        step.kind = Step::Kind::Hold;
                        break;
                    case 'x':
                        step.kind = Step::Kind::Hit;
                        step.velocity = 0.8f;
                        break;
                    case 'X':
                        step.kind = Step::Kind::Hit;
                        step.velocity = 1.0f;
                        break;
                    case 'o':
                        step.kind = Step::Kind::Hit;
                        step.velocity = 0.45f;
                        break;
                    default:
                        Fail(std::string("bad hit '") + c + "' for " +
                             std::string(InstrumentName(instrument)) + " (use x X o . -)");
                }
                track.steps.push_back(step);
            }
        }
    }

    // Reads instrument lines up to 'end' and stores the pattern only once all its tracks have
    // passed the checks. The line number is taken here, before index_ moves on into the block.
    void ParsePattern(const std::vector<std::string>& words) {
        if (words.size() != 3) Fail("'pattern' takes a name and a number of bars");
        Pattern pattern;
        pattern.name = words[1];
        pattern.line = static_cast<int>(index_) + 1;
        pattern.bars = static_cast<int>(ToNumber(words[2], 1, 64, "bars"));
        for (const auto& other : score_.patterns) {
            if (other.name == pattern.name) Fail("pattern '" + pattern.name + "' defined twice");
        }
        // Two bars of 4 beats with 4 steps each need 32 steps in every track.
        const size_t expected =
            static_cast<size_t>(pattern.bars * score_.beatsPerBar * score_.stepsPerBeat);
        size_t begin = index_;
        for (++index_; index_ < lines_.size(); ++index_) {
            auto line = Split(lines_[index_]);
            if (line.empty()) continue;
            if (line[0] == "end") {
                if (pattern.tracks.empty()) Fail("pattern '" + pattern.name + "' is empty");
                // Lengths can be checked only at the end, because a track may still grow with each
                // further line.
                for (const auto& [instrument, track] : pattern.tracks) {
                    if (track.steps.size() != expected) {
                        // Moves the error from the 'end' line to the track's own line; the minus
                        // one undoes the counting from 1.
                        index_ = static_cast<size_t>(track.line - 1);
                        Fail("pattern '" + pattern.name +
                             "': " + std::string(InstrumentName(instrument)) + " has " +
                             std::to_string(track.steps.size()) + " steps, expected " +
                             std::to_string(expected));
                    }
                    // A hold continues the note before it, and the first step of a pattern has
                    // none.
                    if (!track.steps.empty() && track.steps.front().kind == Step::Kind::Hold) {
                        index_ = static_cast<size_t>(track.line - 1);
                        Fail("pattern '" + pattern.name + "': " +
                             std::string(InstrumentName(instrument)) + " starts with a hold");
                    }
                }
                score_.patterns.push_back(std::move(pattern));
                return;
            }
            Instrument instrument = InstrumentNamed(line[0]);
            // Makes the track the first time and finds it again later, so repeated lines extend
            // it. The stored line is the latest of them, and errors point there.
            Track& track = pattern.tracks[instrument];
            track.line = static_cast<int>(index_) + 1;
            AppendSteps(instrument, line, track);
        }
        // By now index_ is past the last line, so the error goes back to where the block was
        // opened.
        index_ = begin;
        Fail("pattern '" + pattern.name + "' has no 'end'");
    }

    // Each line up to 'end' is one section, such as "drop 8 beat bass+12 sweep=200..8000": a name,
    // its bars, then patterns and an optional sweep in any order.
    void ParseArrange() {
        size_t begin = index_;
        for (++index_; index_ < lines_.size(); ++index_) {
            auto words = Split(lines_[index_]);
            if (words.empty()) continue;
            if (words[0] == "end") {
                if (score_.sections.empty()) Fail("arrange has no sections");
                return;
            }
            if (words.size() < 3) Fail("a section needs a name, bars and patterns");
            Section section;
            section.name = words[0];
            section.line = static_cast<int>(index_) + 1;
            section.bars = static_cast<int>(ToNumber(words[1], 1, 256, "bars"));
            for (size_t i = 2; i < words.size(); ++i) {
                const std::string& word = words[i];
                // Tested before pattern names, so any word with an '=' counts as a setting.
                if (word.find('=') != std::string::npos) {
                    auto [key, value] = KeyValue(word);
                    if (key != "sweep") Fail("unknown section setting '" + key + "'");
                    // "200..8000" is cut at the first two dots into 200 and 8000. The start may be
                    // higher than the end, which closes the filter instead of opening it.
                    auto dots = value.find("..");
                    if (dots == std::string::npos) Fail("sweep is written FROM..TO in Hz");
                    float from = static_cast<float>(
                        ToNumber(value.substr(0, dots), 20, 20000, "sweep start"));
                    float to = static_cast<float>(
                        ToNumber(value.substr(dots + 2), 20, 20000, "sweep end"));
                    section.sweep = std::make_pair(from, to);
                    continue;
                }
                PatternUse use;
                std::string name = word;
                // The first plus or minus ends the pattern name: "lead-5" plays lead five
                // semitones lower. A pattern name with either sign inside it therefore cannot be
                // used here.
                auto sign = word.find_first_of("+-");
                if (sign != std::string::npos && sign > 0) {
                    name = word.substr(0, sign);
                    use.transpose =
                        static_cast<int>(ToNumber(word.substr(sign + 1), 0, 24, "transpose"));
                    if (word[sign] == '-') use.transpose = -use.transpose;
                }
                auto found = std::find_if(score_.patterns.begin(), score_.patterns.end(),
                                          [&](const Pattern& p) { return p.name == name; });
                if (found == score_.patterns.end()) Fail("unknown pattern '" + name + "'");
                // A pattern must fit a whole number of times: 4 bars fit a section of 8, but in
                // one of 6 they would be cut off after 2. Pattern bars are at least 1, so the
                // division is defined.
                if (section.bars % found->bars != 0) {
                    Fail("section '" + section.name + "' of " + std::to_string(section.bars) +
                         " bars cannot loop pattern '" + name + "' of " +
                         std::to_string(found->bars) + " bars");
                }
                // An index stays right when the score is moved or copied, which a pointer into the
                // vector would not.
                use.pattern = static_cast<int>(found - score_.patterns.begin());
                section.patterns.push_back(use);
            }
            // A section that names only a sweep has nothing to filter.
            if (section.patterns.empty()) Fail("section '" + section.name + "' plays nothing");
            score_.sections.push_back(std::move(section));
        }
        index_ = begin;
        Fail("arrange has no 'end'");
    }

    std::string file_;
    std::vector<std::string> lines_;
    // Counts lines from 0 and is shared by Parse, the block methods and Fail, so whoever moves it
    // also moves the place that errors report.
    size_t index_ = 0;
    Score score_;
};

}  // namespace

// Reads a letter, an optional sharp or flat, and an octave, with C4 as 60. "A4" is 12 * 5 + 9 = 69
// and "Bb3" is 12 * 4 + 11 - 1 = 58. Lower-case letters and anything after the octave give no
// note.
std::optional<int> ParseNote(std::string_view text) {
    // Semitones above C, in alphabetical order so that the letter can index it. A and B stand
    // highest because octaves change at C.
    static constexpr int kPitchClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') return std::nullopt;
    int note = kPitchClass[text[0] - 'A'];
    size_t at = 1;
    if (text[at] == '#') {
        ++note;
        ++at;
    } else if (text[at] == 'b') {
        --note;
        ++at;
    }
    int octave = 0;
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), octave);
    // Also refuses "C#", which has no octave left after the sharp.
    if (error != std::errc() || end != text.data() + text.size() || at == text.size()) {
        return std::nullopt;
    }
    int midi = 12 * (octave + 1) + note;
    // The octave alone does not decide: G9 is 127 and passes, G#9 would be 128, and Cb-1 would be
    // -1.
    if (octave < -1 || octave > 9 || midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

// Each call makes its own Parser, so nothing carries over from one score to the next. The file
// name is only recorded and used in messages, not opened.
Score ParseScore(const std::string& text, const std::string& file) {
    return Parser(text, file).Parse();
}

Score LoadScore(const std::string& path) {
    // Binary mode passes the bytes on unchanged; carriage returns are dropped later by Split and
    // by the title's trimming.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScoreError(path, 0, "cannot open the score");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseScore(text.str(), path);
}

}  // namespace MusicGen
