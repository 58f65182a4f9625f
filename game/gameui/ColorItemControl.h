#pragma once
// One swatch of the painting palette: its colour, and a marker when one of the three
// chosen colours is this one (full for the colour being edited, faint for the others).
#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Bontu::GameUI {

class PaintingCharacterControl;

class ColorItemControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> select;
    Engine::Ref<Engine::Image> icon;
    Engine::Asset<Engine::SpriteFrame> selectIcon;
    Engine::Asset<Engine::SpriteFrame> unSelectIcon;
    Engine::Ref<Engine::Button> selectBtn;

    BR_COMPONENT(ColorItemControl, Engine::Component, select, icon, selectIcon, unSelectIcon,
                 selectBtn)

    Engine::Ref<PaintingCharacterControl> paintingCharacterControl;
    int id = 0;

    void OnEnable() override;
    void OnSelect();
    // The marker shown with `full` (selectIcon) or the faint one; Hide takes it away.
    void ShowMarker(bool full);
    void HideMarker();
    bool markerShown() const;
    bool markerFull() const;

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
