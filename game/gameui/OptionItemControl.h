#pragma once
// One row of the options list: the option's name, its switch, and an information button
// that opens a popup with its text.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/config/ConfigRecords.h"

namespace Bontu::GameUI {

class OptionItemControl : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> content;
    Engine::Asset<Engine::Template> infoOptionItemlExample;
    Engine::Ref<Engine::Button> infoBtn;
    Engine::Ref<Engine::Toggle> optionToggle;
    Engine::Ref<Engine::Text> nameOption;
    BR_COMPONENT(OptionItemControl, Engine::Component, content, infoOptionItemlExample, infoBtn,
                 optionToggle, nameOption)

    void OnEnable() override;
    void UpdateOptionItem(const Model::Option& option, Engine::GameObject* popupParent);
    void ToggleValueChanged(Engine::Toggle& toggle);
    void OnClickInfo();

private:
    std::string info;
    std::string nameinfo;
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
