#pragma once
// A speed changer of one colour.
#include "game/maingame/item/ItemSpeedControlBase.h"

namespace Bontu::MainGame {

class SpeedControl : public ItemSpeedControlBase {
public:
    BR_COMPONENT(SpeedControl, ItemSpeedControlBase)
};

}  // namespace Bontu::MainGame
