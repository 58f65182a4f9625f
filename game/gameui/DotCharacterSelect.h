#pragma once
// One page dot of the character select: lit for the page shown.
#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class DotCharacterSelect : public Engine::Component {
public:
    Engine::Asset<Engine::SpriteFrame> select;
    Engine::Asset<Engine::SpriteFrame> unSelect;
    Engine::Ref<Engine::Image> icon;

    BR_COMPONENT(DotCharacterSelect, Engine::Component, select, unSelect, icon)

    void SetUpDot(bool selected);
    bool lit() const { return lit_; }

private:
    bool lit_ = false;
};

}  // namespace Bontu::GameUI
