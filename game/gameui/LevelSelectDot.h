#pragma once
// One page dot of the level select: lit for the level shown.
#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class LevelSelectDot : public Engine::Component {
public:
    int id = 0;
    Engine::Ref<Engine::Image> icon;
    Engine::Asset<Engine::SpriteFrame> onIcon;
    Engine::Asset<Engine::SpriteFrame> offIcon;

    BR_COMPONENT(LevelSelectDot, Engine::Component, icon, onIcon, offIcon)

    void SetUp(bool select);
};

}  // namespace Bontu::GameUI
