#pragma once

#include <string>

#include "Score.h"

namespace MusicGen {

// Reads a score from its text; throws ScoreError naming the file and line of the first fault.
Score ParseScore(const std::string& text, const std::string& file);
Score LoadScore(const std::string& path);

// MIDI number of a note such as "A2", "C#4" or "Bb3"; nothing when it is not a note.
std::optional<int> ParseNote(std::string_view text);

}  // namespace MusicGen
