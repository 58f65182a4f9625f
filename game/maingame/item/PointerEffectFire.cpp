#include "game/maingame/item/PointerEffectFire.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/config/EventsConfig.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::PointerEffectFire)

void PointerEffectFire::SetUpEffect(CharacterControlBase* character, bool turnGravity,
                                    Engine::RigidbodyConstraints2D restore) {
    characterControl = character;
    sign = turnGravity;
    constraints = restore;
    if (auto* i = icon.get()) Engine::Tween::DOFade(*i, 1, 0.2f);
    Engine::Ref<PointerEffectFire> self = this;
    auto activate = [self] {
        if (auto* e = self.get()) e->active = !e->ending_;
    };
    if (auto* o = outline.get())
        Engine::Tween::DOFade(*o, 0.7f, 0.2f).OnComplete(activate);
    else
        activate();
}

void PointerEffectFire::Start() {
    gameoverHandler_ = Config::EventsConfig::AddGameoverEvent([this] {
        ClearRunPointer();
        Engine::Destroy(gameObject());
    });
    registered_ = true;
}

void PointerEffectFire::OnDestroy() {
    if (registered_) Config::EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    registered_ = false;
}

void PointerEffectFire::ClearRunPointer() {
    if (auto* c = characterControl.get())
        if (auto* run = c->characterRun.get()) run->SetPointer(false, 0);
}

void PointerEffectFire::Update() {
    CharacterControlBase* c = characterControl.get();
    if (!active || !c) return;
    CharacterInput* input = c->characterInput.get();
    if (!c->grounded && input && input->pressJumpKey) return;
    End();
}

void PointerEffectFire::End() {
    active = false;
    ending_ = true;
    ClearRunPointer();
    if (auto* i = icon.get()) Engine::Tween::DOFade(*i, 0, 0.1f);
    Engine::Ref<PointerEffectFire> self = this;
    auto finish = [self] {
        PointerEffectFire* e = self.get();
        if (!e) return;
        // The character keeps what it saved when the dash began and undoes it.
        if (auto* c = e->characterControl.get()) c->EndPointer();
        Engine::Destroy(e->gameObject());
    };
    if (auto* o = outline.get())
        Engine::Tween::DOFade(*o, 0, 0.1f).OnComplete(finish);
    else
        finish();
}

}  // namespace Bontu::MainGame
