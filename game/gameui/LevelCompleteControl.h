#pragma once
// The panel after completing a level in normal mode: jumps, time, attempts and the coins
// collected, with replay and level-select buttons.
#include <string>

#include "game/gameui/CompletePanel.h"

namespace Bontu::GameUI {

class LevelCompleteControl : public CompletePanel {
public:
    // Its children are the coin icons, in order.
    Engine::Ref<Engine::GameObject> coinTrans;

    BR_COMPONENT(LevelCompleteControl, CompletePanel, coinTrans)

    void Awake() override;
    void SetUp(int jumpCount, const std::string& time, int attemp, int coinCount);
};

}  // namespace Bontu::GameUI
