#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Effects.h"

namespace MusicGen {

// Encodes a stereo mix as a constant-bitrate MP3 with a gapless (LAME) header frame.
std::vector<std::uint8_t> EncodeMp3(const StereoBuffer& pcm, int kbps);

// Encodes as EncodeMp3 does, then measures the decoded file and, where the encoder moved
// its loudness (LUFS) off `loudness` or its true peak above `ceiling`, sets the gain of the
// whole mix to put it back and encodes again. Quieter than asked only to keep the ceiling.
std::vector<std::uint8_t> EncodeMastered(StereoBuffer pcm, int kbps, double loudness,
                                         double ceiling);

// Writes bytes to a temporary file beside `path` and renames it, so no half file is left.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace MusicGen
