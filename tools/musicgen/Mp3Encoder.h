#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Effects.h"

namespace MusicGen {

// Encodes a stereo mix as a constant-bitrate MP3 with a gapless (LAME) header frame.
std::vector<std::uint8_t> EncodeMp3(const StereoBuffer& pcm, int kbps);

// Writes bytes to a temporary file beside `path` and renames it, so no half file is left.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace MusicGen
