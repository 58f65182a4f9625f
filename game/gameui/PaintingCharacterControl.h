#pragma once
// The painting panel over the character select: three mode buttons (colour 1, colour 2,
// glow), the palette in 8 groups of 12 and a row of 7, and a preview of every character
// group in its chosen design and the current colours. A swatch saves at once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/gameui/ColorItemControl.h"
#include "game/model/CharacterGroupDatas.h"

namespace Bontu::GameUI {

class CharactersGroupControl;

enum class ModeColor : int { COLOR_1 = 0, COLOR_2 = 1, GLOW = 2 };

class PaintingCharacterControl : public Engine::Component {
public:
    Engine::Ref<Engine::Button> exitBtn;
    Engine::Ref<Engine::Button> color1Btn;
    Engine::Ref<Engine::Button> color2Btn;
    Engine::Ref<Engine::Button> glowBtn;
    Engine::Ref<Engine::GameObject> contentColorPanel;
    Engine::Ref<Engine::GameObject> contenBotPanel;
    Engine::Ref<Engine::GameObject> contentPaintingTrans;
    Engine::Asset<Engine::Template> colorGroupSample;
    Engine::Asset<Engine::Template> colorItemSample;
    Engine::Asset<Engine::Template> contenPaintingSample;
    Engine::Asset<Engine::SpriteFrame> onBtn;
    Engine::Asset<Engine::SpriteFrame> offBtn;

    BR_COMPONENT(PaintingCharacterControl, Engine::Component, exitBtn, color1Btn, color2Btn,
                 glowBtn, contentColorPanel, contenBotPanel, contentPaintingTrans, colorGroupSample,
                 colorItemSample, contenPaintingSample, onBtn, offBtn)

    Engine::Ref<CharactersGroupControl> charactersGroupControl;
    Engine::Ref<Engine::Image> iconColor1, iconColor2, iconGlow;
    ModeColor modeColor = ModeColor::COLOR_1;
    float row = 4, column = 3;
    std::vector<Engine::Ref<ColorItemControl>> colorItemControls;

    Model::CharacterGroupDatas& characterData() const;

    void OnEnable() override;
    void OnColor1();
    void OnColor2();
    void OnGlow();
    void OnSelect(int id);
    void OnExit();
    void ChangeImageBtnControl();
    void ClearData();
    void InitColor();
    void SetUpElement();
    void SetUpIconSelect(ColorItemControl& colorItemControl);
    void SetUpAvatar();
    static void SetColor(Engine::SkeletonGraphic& skeleton, const std::vector<std::string>& a,
                         const std::vector<std::string>& b, const std::vector<std::string>& c,
                         Engine::Color glow, Engine::Color color_1, Engine::Color color_2);

private:
    void SetMode(ModeColor mode);
    // The saved field the mode edits.
    int& Field(ModeColor mode) const;
    ColorItemControl* MakeSwatch(Engine::GameObject* parent, int index);
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
