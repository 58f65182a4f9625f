/*
 * Checks the path from score text to timed notes: ParseScore reads the text, Arrange turns the
 * result into note events, and ParseNote reads single pitches. One small valid score, kGood,
 * serves nearly all of it. The positive tests compare its parsed fields and events with values
 * worked out by hand from its tempo. The error test swaps out one line at a time and expects a
 * ScoreError that names the file, the line and the cause.
 */
#include <gtest/gtest.h>

#include "ScoreParser.h"
#include "Sequencer.h"

namespace MusicGen {
namespace {

const char* kGood = R"(# a small but complete score
title Test Song
bpm 120
firstBeat 0.5
sound lead cutoff=3000 wave=square

pattern beat 1
  kick  x... x... x... X...
  lead  A4 - - . C#5 . . . Bb4:m - - - . . . .
end

pattern chords 2
  arp   A3:m - - - - - - - - - - - - - - -
  arp   F3+A3+C4 - - - . . . . . . . . . . . .
end

arrange
  intro 2 chords sweep=400..8000
  drop  4 beat chords+2
end
)";

TEST(ScoreParser, ReadsHeaderPatternsAndSections) {
    const Score score = ParseScore(kGood, "test.score");
    EXPECT_EQ(score.title, "Test Song");
    EXPECT_DOUBLE_EQ(score.bpm, 120.0);
    EXPECT_DOUBLE_EQ(score.firstBeat, 0.5);
    EXPECT_EQ(score.Bars(), 6);
    // At 120 bpm a beat is 0.5 s and a bar 2 s. The sections of 2 and 4 bars make six, so 12 s
    // follow the first beat before the tail.
    EXPECT_DOUBLE_EQ(score.Duration(), 0.5 + 6 * 2.0 + score.tail);
    EXPECT_EQ(score.SoundOf(Instrument::Lead).wave, Wave::Square);
    EXPECT_FLOAT_EQ(score.SoundOf(Instrument::Lead).cutoff, 3000.0f);
    ASSERT_EQ(score.sections.size(), 2u);
    EXPECT_EQ(score.sections[1].patterns[1].transpose, 2);
    ASSERT_TRUE(score.sections[0].sweep);
    EXPECT_FLOAT_EQ(score.sections[0].sweep->second, 8000.0f);
}

TEST(ScoreParser, ArrangesNotesOnTheBeatGrid) {
    const Sequence sequence = Arrange(ParseScore(kGood, "test.score"));
    std::vector<double> kicks, leads;
    std::vector<std::vector<int>> leadNotes;
    for (const NoteEvent& e : sequence.notes) {
        if (e.instrument == Instrument::Kick) kicks.push_back(e.start);
        if (e.instrument == Instrument::Lead) {
            // Holds lengths, unlike kicks, which holds start times.
            leads.push_back(e.length);
            leadNotes.push_back(e.notes);
        }
    }
    // Four kicks a bar for the four bars of the drop, which starts after the two-bar intro.
    ASSERT_EQ(kicks.size(), 16u);
    EXPECT_NEAR(kicks[0], 0.5 + 4.0, 1e-9);
    EXPECT_NEAR(kicks[1] - kicks[0], 0.5, 1e-9);
    // "A4 - -" is held three sixteenths; "Bb4:m" is a minor triad held four.
    ASSERT_GE(leads.size(), 3u);
    // A sixteenth at 120 bpm is 0.5 / 4 = 0.125 s.
    EXPECT_NEAR(leads[0], 3 * 0.125, 1e-9);
    EXPECT_EQ(leadNotes[0], std::vector<int>{69});
    EXPECT_EQ(leadNotes[1], std::vector<int>{73});
    EXPECT_EQ(leadNotes[2], (std::vector<int>{70, 73, 77}));
    // The arpeggio plays one chord tone per step, transposed in the drop.
    int arpSteps = 0;
    for (const NoteEvent& e : sequence.notes) {
        // Looks at the first bar only, from 0.5 to 2.5 s. Its one chord held for sixteen steps
        // must come out as sixteen short events, the last starting at 2.375 s.
        if (e.instrument == Instrument::Arp && e.start < 0.5 + 2.0) {
            ++arpSteps;
            EXPECT_NEAR(e.length, 0.125, 1e-9);
        }
    }
    EXPECT_EQ(arpSteps, 16);
}

TEST(ScoreParser, ReadsNotes) {
    // C4 is 60 and an octave is 12, so G9 is 60 + 5 * 12 + 7 = 127, the top of the MIDI range.
    const struct {
        const char* text;
        int midi;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"C#3", 49}, {"Bb2", 46}, {"A0", 21}, {"G9", 127}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseNote(c.text), c.midi) << c.text;
    }
    // Two of these are well formed but out of range: A10 would be 141 and Cb-1 would be -1.
    for (const char* bad : {"H2", "C", "c4", "C#", "A10", "Cb-1", "E4x", ""}) {
        EXPECT_FALSE(ParseNote(bad)) << bad;
    }
}

// Replaces one line of the good score and expects the error on that line.
struct BadCase {
    const char* name;
    int line;  // 1-based line of kGood to replace
    const char* replacement;
    int errorLine;
    // Needs to be only a part of the error text.
    const char* message;
};

// An empty replacement leaves a blank line rather than removing it, so the lines after it keep
// their numbers.
std::string WithLine(int line, const std::string& replacement) {
    std::string text = kGood, out;
    size_t start = 0;
    for (int n = 1; start < text.size(); ++n) {
        // Relies on kGood ending in a newline. Without one, find would return npos, end + 1 would
        // wrap to 0 and the loop would start over without end.
        size_t end = text.find('\n', start);
        std::string current = text.substr(start, end - start);
        out += (n == line ? replacement : current) + "\n";
        start = end + 1;
    }
    return out;
}

TEST(ScoreParser, RejectsBadScoresWithFileAndLine) {
    const BadCase cases[] = {
        {"unknown instrument", 8, "  cowbell x... x... x... x...", 8,
         "unknown instrument 'cowbell'"},
        {"bad note", 9, "  lead  A4 - - . H5 . . . A4 - - - . . . .", 9, "bad note 'H5'"},
        {"bad chord", 9, "  lead  A4 - - . C5 . . . A4:min - - - . . . .", 9, "unknown chord"},
        {"short pattern", 8, "  kick  x... x... x... x..", 8, "kick has 15 steps, expected 16"},
        {"long pattern", 14, "  arp   F3+A3+C4 - - - . . . . . . . . . . . . .", 14,
         "arp has 33 steps, expected 32"},
        {"bad hit", 8, "  kick  x... x... x... q...", 8, "bad hit 'q'"},
        {"missing bpm", 3, "", 1, "missing field 'bpm'"},
        {"missing title", 2, "", 1, "missing field 'title'"},
        {"missing firstBeat", 4, "", 1, "missing field 'firstBeat'"},
        {"unknown pattern", 18, "  intro 2 verse", 18, "unknown pattern 'verse'"},
        {"section not a multiple", 18, "  intro 3 chords", 18, "cannot loop pattern 'chords'"},
        {"bad number", 3, "bpm fast", 3, "bad number 'fast'"},
        {"tempo out of range", 3, "bpm 1000", 3, "outside"},
        {"unknown sound setting", 5, "sound lead shimmer=2", 5, "unknown sound setting"},
        {"unknown keyword", 5, "tempo 120", 5, "unknown keyword 'tempo'"},
    };
    for (const BadCase& c : cases) {
        try {
            ParseScore(WithLine(c.line, c.replacement), "songs/bad.score");
            // Reached only when ParseScore returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ScoreError& error) {
            EXPECT_EQ(error.line, c.errorLine) << c.name << ": " << error.what();
            const std::string what = error.what();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            EXPECT_EQ(what.rfind("songs/bad.score:" + std::to_string(c.errorLine) + ": ", 0), 0u)
                << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
}

}  // namespace
}  // namespace MusicGen
