#pragma once
// The information popup of an option: its text and an OK button that removes it.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Bontu::game {

class OptionInfomationItem : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::RectTransform> rectTransform;
    Engine::Ref<Engine::Text> infoText;
    Engine::Ref<Engine::Button> okBtn;
    BR_COMPONENT(OptionInfomationItem, Engine::Component, bg, rectTransform, infoText, okBtn)

    void Awake() override;
};

}  // namespace Bontu::game
