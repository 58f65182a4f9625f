#pragma once
// The options list of the settings panel: one row per saved on/off option, rebuilt from
// the saved state every time it opens.
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Bontu::GameUI {

class SettingControl;

class OptionControl : public Engine::Component {
public:
    Engine::Asset<Engine::Template> optionItemExample;
    Engine::Ref<Engine::RectTransform> content;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Image> bg;
    BR_COMPONENT(OptionControl, Engine::Component, optionItemExample, content, closeBtn, bg)

    Engine::Ref<SettingControl> settingControl;

    void OnEnable() override;
    void OnClickClose();

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
