#pragma once
// What the two level-complete panels share: backdrop, replay and level-select buttons,
// and the attempt, jump and time labels.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class CompletePanel : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> qz_replayBtn;
    Engine::Ref<Engine::Button> qz_menuBtn;
    Engine::Ref<Engine::Text> attemptText;
    Engine::Ref<Engine::Text> jumptText;
    Engine::Ref<Engine::Text> timetText;

    template <class V>
    void VisitFields(V& v) {
        Engine::Component::VisitFields(v);
        v.Field("bg", bg);
        v.Field("qz_replayBtn", qz_replayBtn);
        v.Field("qz_menuBtn", qz_menuBtn);
        v.Field("attemptText", attemptText);
        v.Field("jumptText", jumptText);
        v.Field("timetText", timetText);
    }

protected:
    // The menu button plays the quit sound and opens the level select; the replay button
    // runs `replay`. Once per panel.
    void WireButtons(std::function<void()> replay);
    void ShowTexts(const std::string& jumps, const std::string& time, int attemp);

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
