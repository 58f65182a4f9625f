#pragma once
// The fire around a dashing character: it fades in, keeps the dash going while the
// character is in the air with jump held, then fades out and ends the dash. Game over
// removes it at once. What changes the run (the dash arming after the fade-in, its end,
// the character's restore after the fade-out) is decided on fixed steps and timed on the
// fixed clock, so a dash is the same at every frame length; the fades only show it.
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
    void FixedUpdate() override;
    // Arms, keeps or ends the dash for this fixed step, once a step. The run driver asks
    // first, before it moves the run root, so a dash that ended on the last step's landing
    // does not carry the character on into the floor.
    void DecideStep();
    void OnDestroy() override;

    bool activeNow() const { return active; }

private:
    void End();
    void Finish();
    void ClearRunPointer();

    static constexpr double kFadeIn = 0.2, kFadeOut = 0.1;

    bool active = false;
    bool ending_ = false;
    double activeAt_ = 0, finishAt_ = 0;  // fixed-clock times
    double decidedAt_ = -1;
    Engine::RigidbodyConstraints2D constraints = Engine::RigidbodyConstraints2D::None;
    int gameoverHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
