#pragma once

#include <string>
#include <vector>

#include "Score.h"

namespace MusicGen {

// The beat grid of the level tracks, in level order, as JSON for the level tools:
// {"levels":[{"title":..,"bpm":..,"firstBeat":..,"duration":..}, ...]}
std::string TempoJson(const std::vector<Score>& levels);

}  // namespace MusicGen
