#pragma once
// The game's icon: one character design of an atlas source, its three masks composed in
// the design's sample colours and drawn at the asked size (not scaled from a small copy).
#include <string>

#include "ArtSource.h"
#include "Image.h"

namespace ArtGen {

// Draws "<design>_glow", "<design>_color1" and "<design>_color2" of `source` into a
// size x size image with a transparent background; false with `error` when the design
// has no "_color1" region or the size is outside 1..1024.
bool DrawIcon(const AtlasSource& source, const std::string& design, int size, Image& out,
              std::string& error);

}  // namespace ArtGen
