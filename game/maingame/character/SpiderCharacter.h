#pragma once
// The spider mode: a press while it stands on ground launches it toward the opposite
// surface and reverses gravity at once, drawn mirrored to match. One press, one launch.
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class SpiderCharacter : public CharacterControlBase {
public:
    // Flips at every launch.
    bool changeMove = false;
    // A launch has just happened; the body hides until it finds ground again.
    bool move = false;

    BR_COMPONENT(SpiderCharacter, CharacterControlBase)

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
};

}  // namespace Bontu::MainGame
