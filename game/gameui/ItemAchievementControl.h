#pragma once
// One achievement row: icon, name, description and progress; a reached achievement shows
// its tick and full-colour icon, one not begun its lock and a dimmed icon.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigRecords.h"

namespace Bontu::GameUI {

class ItemAchievementControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::Text> descriptionText;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::GameObject> completeIcon;
    Engine::Ref<Engine::GameObject> iconLock;
    Engine::Ref<Engine::Image> icon;
    BR_COMPONENT(ItemAchievementControl, Engine::Component, bg, nameText, descriptionText,
                 progressText, completeIcon, iconLock, icon)

    void SetUp(const Model::Achievement& achievement, Engine::Color color);
};

}  // namespace Bontu::GameUI
