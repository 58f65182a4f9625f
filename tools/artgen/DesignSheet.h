#pragma once
// A picture of every character design a player can choose, worn by its mode's skeleton
// (setup pose) at play size, each in a few colour sets, to judge the designs side by side.
#include <string>

#include "Atlas.h"
#include "Image.h"

namespace ArtGen {

// Play size: pixels per world unit of a 720 px tall view of 11 units.
constexpr float kSheetPixelsPerUnit = 65;

// Draws the groups of `filesDir`/Datas/CharacterConfig.json that have a skeleton in
// `filesDir`/Skeletons, skins "<group>_1" to "<group>_<length>", with the masks of
// `characters`. One band per group, one row per colour set. False with `error` on a
// missing skin, region or slot colour.
bool DesignSheet(const Atlas& characters, const std::string& filesDir, Image& out,
                 std::string& error);

}  // namespace ArtGen
