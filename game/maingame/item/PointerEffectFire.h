#pragma once
// The fire around a dashing character: it fades in, keeps the dash going while the
// character is in the air with jump held, then fades out and ends the dash. Game over
// removes it at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Bontu::MainGame {

class CharacterControlBase;

class PointerEffectFire : public Engine::Component {
public:
    Engine::Ref<Engine::SpriteRenderer> icon;
    Engine::Ref<Engine::SpriteRenderer> outline;
    Engine::Ref<CharacterControlBase> characterControl;
    bool sign = false;

    BR_COMPONENT(PointerEffectFire, Engine::Component, icon, outline)

    void SetUpEffect(CharacterControlBase* character, bool turnGravity,
                     Engine::RigidbodyConstraints2D restore);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool activeNow() const { return active; }

private:
    void End();
    void ClearRunPointer();

    bool active = false;
    bool ending_ = false;
    Engine::RigidbodyConstraints2D constraints = Engine::RigidbodyConstraints2D::None;
    int gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
