#pragma once
// The rating prompt: five stars and a close button. The fifth star sends the player to
// the game's store page for good; any star closes it a tenth of a second after the tap.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/render/Draw.h"
#include "engine/ui/Button.h"

class RatePopUpUI : public Engine::Component {
public:
    static inline const std::string HasShownRatePopupKey = "HasShownRatePopup";

    std::vector<Engine::Ref<Engine::Button>> starButton;
    Engine::Ref<Engine::Button> closeButton;
    std::vector<Engine::Asset<Engine::SpriteFrame>> starSprites;  // [0] unlit, [1] lit
    Engine::Ref<Engine::GameObject> popupPanel;
    int ignoreThreshold = 4;
    BR_COMPONENT(RatePopUpUI, Engine::Component, starButton, closeButton, starSprites, popupPanel,
                 ignoreThreshold)

    bool clicked = false;

    void OnEnable() override;
    void Show();
    void ClosePopUp();
    void GoToRateStore();
    void OnStar(int index);

private:
    Engine::Task CloseLater(int index);
    bool wired_ = false;
};
