#pragma once
// Mixer objects behind an AudioClip; included only by the audio module's sources.
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

struct AudioClip::Backend {
    Mix_Music* music = nullptr;  // streamed clips
    Mix_Chunk* chunk = nullptr;  // decoded clips
    std::vector<uint8_t> bytes;  // the compressed file a streamed clip reads from
};

}  // namespace Engine
