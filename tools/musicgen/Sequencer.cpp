/*
 * Turns a score of sections, patterns and steps into a flat list of timed note events plus
 * low-pass sweeps. Arrange walks the sections with a running start time, repeats each pattern
 * inside its section and hands its tracks to AddTrack, which appends the events. One seed counter
 * runs through all those calls, so the order of the walk decides which seed an event gets.
 */
#include "Sequencer.h"

#include <algorithm>

namespace MusicGen {

namespace {

void AddTrack(const Score& score, Instrument instrument, const Track& track, int transpose,
              double origin, std::uint32_t& seed, std::vector<NoteEvent>& out) {
    const double step = score.StepSeconds();
    const size_t count = track.steps.size();
    for (size_t i = 0; i < count; ++i) {
        const Step& s = track.steps[i];
        if (s.kind != Step::Kind::Hit) continue;
        // A hit lasts through the Hold steps right after it, at most to the end of the track: Hit,
        // Hold, Hold gives held = 3.
        size_t held = 1;
        while (i + held < count && track.steps[i + held].kind == Step::Kind::Hold) ++held;
        std::vector<int> notes = s.notes;
        if (IsTonal(instrument)) {
            for (int& n : notes) n = std::clamp(n + transpose, 0, 127);
        }
        if (instrument == Instrument::Arp && notes.size() > 1) {
            // Up-arpeggio over the chord and its root an octave higher, one note per step.
            std::sort(notes.begin(), notes.end());
            // Notes 60, 64, 67 become the cycle 60, 64, 67, 72; the sort must come first so that
            // front() is the lowest note.
            notes.push_back(notes.front() + 12);
            for (size_t k = 0; k < held; ++k) {
                NoteEvent e{instrument, origin + (i + k) * step,
                            step,       {notes[k % notes.size()]},
                            s.velocity, ++seed};
                out.push_back(std::move(e));
            }
            continue;
        }
        out.push_back(NoteEvent{instrument, origin + i * step, held * step, std::move(notes),
                                s.velocity, ++seed});
    }
}

}  // namespace

Sequence Arrange(const Score& score) {
    Sequence sequence;
    std::uint32_t seed = 0x9e3779b9u;
    double barStart = score.firstBeat;
    for (const Section& section : score.sections) {
        const double sectionLength = section.bars * score.BarSeconds();
        for (const PatternUse& use : section.patterns) {
            const Pattern& pattern = score.patterns[static_cast<size_t>(use.pattern)];
            // Only whole repeats are laid out: a 3-bar pattern in an 8-bar section plays twice and
            // leaves the last two bars empty.
            for (int rep = 0; rep < section.bars / pattern.bars; ++rep) {
                const double origin = barStart + rep * pattern.bars * score.BarSeconds();
                for (const auto& [instrument, track] : pattern.tracks) {
                    AddTrack(score, instrument, track, use.transpose, origin, seed, sequence.notes);
                }
            }
        }
        if (section.sweep) {
            sequence.sweeps.push_back(SweepEvent{barStart, barStart + sectionLength,
                                                 section.sweep->first, section.sweep->second});
        }
        barStart += sectionLength;
    }
    // Events were appended track by track; a stable sort keeps that order among equal starts.
    std::stable_sort(sequence.notes.begin(), sequence.notes.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    return sequence;
}

}  // namespace MusicGen
