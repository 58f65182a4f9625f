#pragma once
// A jump ring of one colour.
#include "game/maingame/item/ItemRingControlBase.h"

namespace Bontu::MainGame {

class JumpingRing : public ItemRingControlBase {
public:
    BR_COMPONENT(JumpingRing, ItemRingControlBase)
};

}  // namespace Bontu::MainGame
