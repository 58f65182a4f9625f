/*
 * Switches a child trail's emission with the character's particle effect callback. Start finds the
 * trail, silences it, then subscribes on the CharacterControlBase found in its parents; without a
 * trail or character the matching steps are skipped.
 */
#include "game/maingame/character/JumpParticle.h"

BR_REGISTER_COMPONENT(Bontu::MainGame::JumpParticle)

namespace Bontu::MainGame {

void JumpParticle::Start() {
    train = gameObject()->GetComponentInChildren<Engine::TrailRenderer>();
    if (auto* t = train.get()) t->emitting = false;
    characterControl = GetComponentInParent<CharacterControlBase>();
    if (auto* c = characterControl.get())
        handler_ = c->AddParticleEffect([this](bool on) { OnParticleJump(on); });
}

void JumpParticle::OnDestroy() {
    if (auto* c = characterControl.get()) c->RemoveParticleEffect(handler_);
}

void JumpParticle::OnParticleJump(bool onplay) {
    if (auto* t = train.get()) t->emitting = onplay;
}

}  // namespace Bontu::MainGame
