#pragma once
// The end panel after a death without automatic retry: level name, jumps, time, progress
// and attempt, with replay and level-select buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class EndGameControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> qz_replayBtn;
    Engine::Ref<Engine::Button> qz_menuBtn;
    Engine::Ref<Engine::Text> attempsText;
    Engine::Ref<Engine::Text> jumptText;
    Engine::Ref<Engine::Text> timetText;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Slider> progressBar;
    Engine::Ref<Engine::Text> nameText;

    BR_COMPONENT(EndGameControl, Engine::Component, bg, qz_replayBtn, qz_menuBtn, attempsText,
                 jumptText, timetText, progressText, progressBar, nameText)

    void Awake() override;
    void SetUp(const std::string& name, int jumpCount, int point, const std::string& time,
               int attemp);

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
