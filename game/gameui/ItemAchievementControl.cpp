/*
 * Fills one achievement row from its record, with progress deciding which of the tick, the lock
 * and the percentage are visible.
 */
#include "game/gameui/ItemAchievementControl.h"

#include "engine/core/Log.h"
#include "game/config/CharacterModels.h"
#include "game/gameui/MainMenuControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ItemAchievementControl)

void ItemAchievementControl::SetUp(const Model::Achievement& achievement, Engine::Color color) {
    if (auto* b = bg.get()) b->color = color;
    if (auto* t = nameText.get()) t->SetText(achievement.name);
    if (auto* t = descriptionText.get()) t->SetText(achievement.description);
    // Progress has three cases: at 0 the lock shows and the percentage is hidden; at 40 "40%"
    // shows with neither lock nor tick; at 100 the tick replaces the lock and the icon gets its
    // full colour.
    const bool reached = achievement.progress >= 100;
    if (auto* t = progressText.get()) {
        t->SetText(std::to_string(achievement.progress) + "%");
        t->gameObject()->SetActive(achievement.progress > 0);
    }
    if (auto* i = icon.get()) {
        const auto* registry = Config::CharacterModels::instance;
        const Engine::SpriteFrame* sprite =
            registry ? registry->FindAchievementIcon(achievement.icon) : nullptr;
        if (!sprite)
            Engine::Log::Warning("achievements: no icon \"" + achievement.icon + "\" for " +
                                 achievement.id);
        // Cleared first so that a row filled again does not keep its former icon. The lookup gives
        // a bare pointer but the image holds an asset handle, so the loop searches for the handle
        // that refers to the same frame.
        i->sprite = Engine::Asset<Engine::SpriteFrame>();
        if (sprite)
            for (const auto& a : registry->achievementIcons)
                if (a.get() == sprite) i->sprite = a;
        // An image without a sprite would draw a plain square.
        i->SetEnabled(sprite != nullptr);
        i->color = reached ? Engine::Color{1, 1, 1, 1} : Engine::Color{0.45f, 0.45f, 0.55f, 0.8f};
    }
    if (auto* o = completeIcon.get()) o->SetActive(reached);
    if (auto* o = iconLock.get()) o->SetActive(achievement.progress <= 0);
}

}  // namespace Bontu::GameUI
