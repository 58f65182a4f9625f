#pragma once
// The tutorial of the settings panel: pages of a picture and a text, stepped through with
// next and previous; next on the last page closes it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/render/Draw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class SettingControl;

class TutorialControl : public Engine::Component {
public:
    std::vector<Engine::Asset<Engine::SpriteFrame>> tutorialIcon;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> description;
    Engine::Ref<Engine::Button> nextBtn;
    Engine::Ref<Engine::Button> prevBtn;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Text> pageText;  // "3 / 12"
    BR_COMPONENT(TutorialControl, Engine::Component, tutorialIcon, bg, icon, description, nextBtn,
                 prevBtn, closeBtn, pageText)

    Engine::Ref<SettingControl> settingControl;
    int currentPage = 0;

    // Pages: as many as there are pictures or texts, whichever is more.
    int PageCount() const;
    void OnEnable() override;
    void UpdateData();
    void OnClickNext();
    void OnClickPrevious();
    void OncClickClose();

private:
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
