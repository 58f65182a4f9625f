#pragma once

#include <cstdint>
#include <vector>

#include "Score.h"

namespace MusicGen {

// One note or hit in time, as the synthesiser plays it.
struct NoteEvent {
    Instrument instrument = Instrument::Kick;
    double start = 0.0;   // s from the start of the file
    double length = 0.0;  // s the note is held
    std::vector<int> notes;
    float velocity = 0.0f;
    std::uint32_t seed = 0;  // for the noise of this event, so renders repeat exactly
};

// A change of the master low-pass over time.
struct SweepEvent {
    double start = 0.0;
    double end = 0.0;
    float from = 0.0f;
    float to = 0.0f;
};

struct Sequence {
    std::vector<NoteEvent> notes;
    std::vector<SweepEvent> sweeps;
};

// Lays the score's sections out in time; arpeggios become one note per step.
Sequence Arrange(const Score& score);

}  // namespace MusicGen
