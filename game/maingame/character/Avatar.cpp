/*
 * Turns the player's saved choices into the look of one skeleton: palette indices become colours,
 * and the record of the mode becomes a skin. UpdateSkin puts the skin on first and then paints it,
 * while the static setters colour slots by name for callers with their own slot lists. Fade is a
 * separate path that ends with the object destroying itself.
 */
#include "game/maingame/character/Avatar.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/config/GameConfig.h"
#include "game/easing/EaseObject.h"
#include "game/maingame/character/CharacterSkin.h"
#include "game/model/GameManager.h"
#include "game/utilities/TryParseColor.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::Avatar)

namespace Bontu::MainGame {

using Config::GameConfig;

Engine::Color Avatar::PaletteColor(int index) {
    auto& data = GameConfig::characterModelData;
    // In a palette of 8 colours, 0 to 7 are valid; -1, 8 or a missing configuration gives the
    // default colour.
    if (!data || index < 0 || index >= static_cast<int>(data->colors.size())) return {};
    return Utilities::TryParseColor::ParseColor("#" + data->colors[static_cast<size_t>(index)]);
}

Avatar::Colors Avatar::ChosenColors() {
    auto& chosen = Model::GameManager::Instance().characterData;
    return {PaletteColor(chosen.currentColor1), PaletteColor(chosen.currentColor2),
            PaletteColor(chosen.glow)};
}

void Avatar::UpdateSkin() {
    auto& chosen = Model::GameManager::Instance().characterData;
    // Unpacked in the order of the struct, with glow last, whereas Paint below takes glow first.
    auto [c1, c2, g] = ChosenColors();
    int mode = static_cast<int>(avatar);
    if (mode < 0 || mode > 6) return;
    auto* s = skeleton.get();
    if (!s || !s->skeleton()) return;
    // A mode without a saved record keeps the skin it has but is still painted.
    if (mode < static_cast<int>(chosen._characters.size())) {
        const auto& record = chosen._characters[static_cast<size_t>(mode)];
        CharacterSkin::Wear(s->skeleton(), CharacterSkin::SkinName(record, record.currentId));
    }
    CharacterSkin::Paint(s->skeleton(), mode, g, c1, c2);
}

void Avatar::SetColor_1(Engine::SkeletonAnimation* skeleton, const std::string& a,
                        const std::string& b, const std::string& c, Engine::Color glow,
                        Engine::Color color1, Engine::Color color2) {
    SetColor_2(skeleton, {a}, {b}, {c}, glow, color1, color2);
}

void Avatar::SetColor_2(Engine::SkeletonAnimation* skeleton, const std::vector<std::string>& a,
                        const std::vector<std::string>& b, const std::vector<std::string>& c,
                        Engine::Color glow, Engine::Color color1, Engine::Color color2) {
    if (!skeleton) return;
    // Painted in the order glow, colour 1, colour 2, so a slot named in several lists ends up with
    // the last of them.
    for (auto& n : a) skeleton->SetSlotColor(n, glow);
    for (auto& n : b) skeleton->SetSlotColor(n, color1);
    for (auto& n : c) skeleton->SetSlotColor(n, color2);
}

void Avatar::Fade() {
    auto ease = Easing::EaseObject::Create(0.6f);
    // The callbacks hold references instead of `this` and check them on each call, because the
    // object may be gone before they run.
    Engine::Ref<Engine::SkeletonAnimation> s = skeleton;
    if (auto* sk = s.get()) {
        sk->sortingOrder = sk->sortingLayerID() - 1;
        sk->SetAlpha(0.5f);
    }
    ease->SetOnUpdate([s](Easing::EaseObject& e) {
        // Begins at the 0.5 set above, so the fade starts without a jump.
        if (auto* sk = s.get()) sk->SetAlpha(e.GetValue(0.5f, 0.0f));
    });
    Engine::Ref<Engine::GameObject> self = gameObject();
    // Removal hangs on this one-second shrink, not on the end of the fade.
    Engine::Tween::DOScale(transform(), Engine::Vec3{0, 0, 0}, 1.0f).OnComplete([self] {
        if (auto* o = self.get()) Engine::Destroy(o);
    });
}

}  // namespace Bontu::MainGame
