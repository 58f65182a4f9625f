#pragma once
// The panel after completing a level in practice mode: jumps, time and attempts, with a
// replay that restarts in normal mode and a level-select button.
#include <string>

#include "game/gameui/CompletePanel.h"

namespace Bontu::GameUI {

class PracticeCompleteControl : public CompletePanel {
public:
    BR_COMPONENT(PracticeCompleteControl, CompletePanel)

    void Awake() override;
    void SetUp(int jumpCount, const std::string& time, int attemp);
};

}  // namespace Bontu::GameUI
