#pragma once
// A level object that comes and goes with the camera: the wall controller brings it in
// and takes it away with the entrance and exit of the transition mode in force.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/LevelState.h"

class MoveControl;

namespace Bontu::MainGame {

class ObjControl : public Engine::Component {
public:
    enum class ACTIVE : int { HIDE = 0, SHOW = 1 };
    enum class MOVE : int { NONE = 0, MOVE = 1 };

    ACTIVE active = ACTIVE::SHOW;
    MOVE move = MOVE::MOVE;
    bool goIn = false, goOut = false, show = false, isGroup = false;
    // How much farther ahead than other objects this one comes in (units): a portal must
    // be seen whole, faded in and glowing, as it comes onto the screen.
    float lead = 0;

    BR_COMPONENT(ObjControl, Engine::Component, active, move, time, distance, lead)

    // Prepares the object: hides it for good when HIDE, remembers its home pose and puts
    // the object of its move trigger where it waits.
    void GetDefault();
    void UpdateTrans();
    // Placed for a new pass: in view (shown at its own alpha, at home) or out of it (hidden).
    void InitGround(bool in, bool out);
    void ResetGround(bool in, bool out);
    // Hidden after its pass; it stays in the scene.
    void DestroyObj();
    // Hidden and back at home, ready to enter again.
    void HideObj();
    // Shown at once in mode NONE.
    void Show();
    // Entrance and exit of the mode in force; posY is the camera's fixed height.
    void GoIn(float posY);
    void GoOut(float posY);
    void Stop();

    // The offset the mode slides from and to (s: +1 at or above the camera's height,
    // -1 below), and whether the mode slides at all, scales (0 or 2) or only fades.
    struct Transition {
        bool slide = false, scale = false, fade = true;
        Engine::Vec3 offset{};
        float scaleTo = 1;
    };
    static Transition TransitionOf(TRANSITION_MODE mode, float distance, float s);

    Engine::Vec3 homePosition() const { return startPos; }
    Engine::Vec3 homeScale() const { return startScale; }
    float duration() const { return time; }
    MoveControl* moveControl() const;

private:
    const std::vector<Engine::Ref<Engine::SpriteRenderer>>& Renders();
    // `alpha` is a share of each sprite's own alpha as the template draws it (a portal's
    // glow is half see-through, and stays so when the portal is shown).
    void SetAlphaNow(float alpha);
    // Fades every sprite to `alpha` over `time`; onComplete once the last fade ends (after
    // `time` when there are no sprites).
    void FadeS(float alpha, float time, std::function<void()> onComplete);
    Engine::Task After(float seconds, std::function<void()> then);

    Engine::Vec3 startPos{}, startScale{1, 1, 1}, eulerAngle{};
    float time = 0.3f;
    float distance = 3;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> renders;
    std::vector<float> ownAlpha_;  // each sprite's alpha as the template made it
    bool rendersFound_ = false;
    int pass_ = 0;  // counts the placements, so a late exit knows it is stale
};

}  // namespace Bontu::MainGame
