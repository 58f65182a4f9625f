#pragma once

#include "Effects.h"
#include "Score.h"
#include "Sequencer.h"

namespace MusicGen {

// Renders one note or hit of an instrument, dry, from its start until it has died away.
StereoBuffer RenderVoice(const NoteEvent& event, const Sound& sound);

}  // namespace MusicGen
