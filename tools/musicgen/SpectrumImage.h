#pragma once

#include <cstdint>
#include <vector>

#include "Effects.h"

namespace MusicGen {

// An uncompressed PNG of 8-bit RGB rows.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb);

// A picture for checking a mix by eye: the waveform of both channels on top, a
// log-frequency spectrogram (40 Hz .. 20 kHz, dark = quiet) below.
std::vector<std::uint8_t> SpectrumPng(const StereoBuffer& pcm, int width);

}  // namespace MusicGen
