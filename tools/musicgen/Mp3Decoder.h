#pragma once

#include <cstdint>
#include <vector>

#include "Effects.h"

namespace MusicGen {

// Decodes an MP3 as a player hears it, so the levels of the finished file can be measured:
// with a length header, exactly the samples that were encoded. Empty for data without frames.
StereoBuffer DecodeMp3(const std::vector<std::uint8_t>& bytes);

}  // namespace MusicGen
