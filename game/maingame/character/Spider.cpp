/*
 * Switches the spider's mesh and animation in response to its parent SpiderCharacter. Launches
 * arrive as flags that the frame update polls and clears, while ground changes and game over
 * arrive as callbacks registered in Start. The registered_ flag pairs that registration with the
 * removal in OnDestroy.
 */
#include "game/maingame/character/Spider.h"

#include "game/config/EventsConfig.h"
#include "game/maingame/character/BreakApart.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::Spider)

using Config::EventsConfig;

void Spider::Start() {
    character = GetComponentInParent<SpiderCharacter>();
    skeletonAnimation = gameObject()->GetComponentInChildren<Engine::SkeletonAnimation>();
    meshRenderer = skeletonAnimation;
    gameoverHandler_ = EventsConfig::AddGameoverEvent([this] { GameoverEvent(); });
    if (auto* c = character.get())
        probeHandler_ = c->AddColliderCheckEvent([this](bool g) { OnGroundedChanged(g); });
    registered_ = true;
}

void Spider::OnDestroy() {
    if (!registered_) return;
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    if (auto* c = character.get()) c->RemoveColliderCheckEvent(probeHandler_);
    registered_ = false;
}

bool Spider::bodyShown() const {
    auto* m = meshRenderer.get();
    return m && m->meshRendererEnabled;
}

void Spider::Update() {
    auto* c = character.get();
    auto* m = meshRenderer.get();
    if (!c || !c->startGame || !m) return;
    if (c->move) {
        c->move = false;
        m->SetMeshRendererEnabled(false);
    }
    // Runs after the move check, so when both flags are set in one frame the mesh ends up shown.
    // After game over the flag stays set and this branch no longer shows the mesh.
    if (c->onJumping && !endgame) {
        m->SetMeshRendererEnabled(true);
        c->onJumping = false;
    }
}

void Spider::OnGroundedChanged(bool grounded) {
    // Only a true report touches the mesh; losing the ground changes just the animation, since
    // hiding is left to the launch flag.
    if (auto* m = meshRenderer.get(); grounded && m) m->SetMeshRendererEnabled(true);
    ChangeState(grounded);
}

void Spider::ChangeState(bool ground) {
    if (auto* s = skeletonAnimation.get()) s->SetAnimation(0, ground ? walk : fall, true);
}

void Spider::GameoverEvent() {
    endgame = true;
    if (auto* m = meshRenderer.get()) m->SetMeshRendererEnabled(false);
    Engine::Vec3 at = character ? character->transform().position() : transform().position();
    BreakApart(*gameObject(), at);
}

}  // namespace Bontu::MainGame
