#pragma once

#include "Effects.h"
#include "Score.h"

namespace MusicGen {

// True-peak ceiling of the rendered mix, -1.5 dBTP: half a dB below the finished file's
// ceiling, for what the MP3 encoder adds.
constexpr float kCeiling = 0.841f;
// True-peak ceiling of a finished file, -1 dBTP.
constexpr float kFileCeiling = 0.891f;

// Renders a score to its finished stereo mix: voices, sends, master, loudness and limiter.
// A looping score comes back exactly one loop long with its tail folded into the start.
StereoBuffer Render(const Score& score);

// The same mix before the loop is folded and before loudness and limiting: the raw
// arrangement followed by its tail, played `repeats` times back to back.
StereoBuffer RenderRaw(const Score& score, int repeats = 1);

// Cuts a raw mix to `frames` and adds whatever rings past the end over the start.
StereoBuffer Fold(StereoBuffer raw, size_t frames);

}  // namespace MusicGen
