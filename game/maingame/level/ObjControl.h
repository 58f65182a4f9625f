#pragma once
// A level object that comes and goes with the camera; the wall controller groups these.
#include <vector>

#include "engine/core/Component.h"

namespace Bontu::MainGame {

class ObjControl : public Engine::Component {
public:
    enum class ACTIVE : int { HIDE = 0, SHOW = 1 };
    enum class MOVE : int { NONE = 0, MOVE = 1 };

    ACTIVE active = ACTIVE::SHOW;
    MOVE move = MOVE::MOVE;
    bool goIn = false, goOut = false, show = false, isGroup = false;

    BR_COMPONENT(ObjControl, Engine::Component, active, move, time, distance)

    // Prepares the object: hides it for good when HIDE, remembers its home pose.
    void GetDefault();
    void UpdateTrans();

private:
    Engine::Vec3 startPos{}, startScale{1, 1, 1}, eulerAngle{};
    float time = 0.3f;
    float distance = 3;
};

}  // namespace Bontu::MainGame
