/*
 * Keeps the newest asset registry reachable through `instance` across scene changes and looks up
 * achievement pictures by name.
 */
#include "game/config/CharacterModels.h"

#include "engine/core/World.h"

BR_REGISTER_COMPONENT(Bontu::Config::CharacterModels)

namespace Bontu::Config {

void CharacterModels::Awake() {
    // A newer registry replaces the older one.
    if (instance && instance != this) Engine::Destroy(instance->gameObject());
    instance = this;
    Engine::World::Get().DontDestroyOnLoad(gameObject());
}

void CharacterModels::OnDestroy() {
    // When a newer registry has already taken over, the older one's destruction must not clear the
    // pointer to it.
    if (instance == this) instance = nullptr;
}

const Engine::SpriteFrame* CharacterModels::FindAchievementIcon(const std::string& name) const {
    for (const auto& icon : achievementIcons)
        if (const auto* sprite = icon.get(); sprite && sprite->name == name) return sprite;
    return nullptr;
}

}  // namespace Bontu::Config
