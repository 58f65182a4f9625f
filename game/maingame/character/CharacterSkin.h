#pragma once
// How a character is dressed wherever it is drawn (play, trail copies, the select grid,
// its preview, the painting previews): the skin "{name}_{n}" of a group's item and the
// colour slots of each mode.
#include <string>

#include "engine/render/Draw.h"
#include "engine/render/Skeleton.h"
#include "game/config/ConfigRecords.h"

namespace Bontu::MainGame::CharacterSkin {

// "{name}_{item + 1}": items count from 0, skins from 1.
std::string SkinName(const Model::_Character& group, int item);

// Puts on the skin; a skeleton without it wears its first skin instead, logged once per
// skeleton and name. False when the skeleton has no skin at all.
bool Wear(Engine::Skeleton* skeleton, const std::string& skin);

// Paints the glow, colour 1 and colour 2 slots of mode `mode` (0 to 6) as the asset
// registry names them; other modes and slots the skeleton lacks are left alone.
void Paint(Engine::Skeleton* skeleton, int mode, Engine::Color glow, Engine::Color color1,
           Engine::Color color2);

// Paints only the glow slots of the mode (the select grid shows them black).
void PaintGlow(Engine::Skeleton* skeleton, int mode, Engine::Color glow);

}  // namespace Bontu::MainGame::CharacterSkin
