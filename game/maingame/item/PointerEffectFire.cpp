/*
 * Runs a dash through three phases on the fixed clock: waiting for the fade-in, active, and ending
 * during the fade-out. SetUpEffect must be called first to supply the character and the arming
 * time. DecideStep moves between the phases, and Finish hands control back to the character
 * through EndPointer. Game over skips the phases and only clears the run's pointer.
 */
#include "game/maingame/item/PointerEffectFire.h"

#include "engine/core/Time.h"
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
    activeAt_ = Engine::Time::fixedTime() + kFadeIn;
    // Gives the run driver access to this effect, through which it can call DecideStep.
    if (auto* run = character ? character->characterRun.get() : nullptr) run->dash = this;
    if (auto* i = icon.get()) Engine::Tween::DOFade(*i, 1, static_cast<float>(kFadeIn));
    if (auto* o = outline.get()) Engine::Tween::DOFade(*o, 0.7f, static_cast<float>(kFadeIn));
}

void PointerEffectFire::Start() {
    // The handler captures this object, so OnDestroy has to remove it.
    gameoverHandler_ = Config::EventsConfig::AddGameoverEvent([this] {
        ClearRunPointer();
        Engine::Destroy(gameObject());
    });
    registered_ = true;
}

void PointerEffectFire::OnDestroy() {
    // The flag covers an effect destroyed before Start, which has no handler to remove.
    if (registered_) Config::EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    registered_ = false;
}

void PointerEffectFire::ClearRunPointer() {
    if (auto* c = characterControl.get())
        if (auto* run = c->characterRun.get()) run->SetPointer(false, 0);
}

void PointerEffectFire::FixedUpdate() { DecideStep(); }

void PointerEffectFire::DecideStep() {
    // The second call in the same fixed step returns here, whether it comes from the run driver or
    // from FixedUpdate.
    if (decidedAt_ == Engine::Time::fixedTime()) return;
    decidedAt_ = Engine::Time::fixedTime();
    // A step's time may land a hair under a sum of steps; the tolerance keeps it on the step.
    const double now = Engine::Time::fixedTime() + 1e-9;
    if (ending_) {
        if (now >= finishAt_) Finish();
        return;
    }
    CharacterControlBase* c = characterControl.get();
    if (!c) return;
    if (!active) {
        // Set up at 3.0, the dash arms on the first step at or after 3.2. The checks below run in
        // that same step, so it can also end at once.
        if (now < activeAt_) return;
        active = true;
    }
    CharacterInput* input = c->characterInput.get();
    if (input) input->ReadStep();
    // The dash goes on only in the air with jump held; landing, releasing or having no input ends
    // it.
    if (!c->grounded && input && input->pressJumpKey) return;
    End();
}

void PointerEffectFire::End() {
    active = false;
    ending_ = true;
    finishAt_ = Engine::Time::fixedTime() + kFadeOut;
    // The run stops dashing now, but the character's own restore waits for Finish, 0.1 later.
    ClearRunPointer();
    if (auto* i = icon.get()) Engine::Tween::DOFade(*i, 0, static_cast<float>(kFadeOut));
    if (auto* o = outline.get()) Engine::Tween::DOFade(*o, 0, static_cast<float>(kFadeOut));
}

void PointerEffectFire::Finish() {
    // The character keeps what it saved when the dash began and undoes it.
    if (auto* c = characterControl.get()) c->EndPointer();
    Engine::Destroy(gameObject());
}

}  // namespace Bontu::MainGame
