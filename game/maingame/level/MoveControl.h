#pragma once
// A move trigger: its object waits displaced along one axis and slides home, with the
// trigger's ease, when a solid collider (the character) enters the trigger.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/easing/EaseObject.h"

class MoveControl;

namespace Bontu::MainGame {
// Marks a level object that a move trigger displaces; the trigger links itself here so
// the transition walls find the trigger of every moved object.
class ObjMove : public Engine::Component {
public:
    Engine::Ref<MoveControl> moveControl;

    BR_COMPONENT(ObjMove, Engine::Component)
};
}  // namespace Bontu::MainGame

class MoveControl : public Engine::Component {
public:
    enum class DIRECTION : int { VERTICAL = 0, HORIZONTAL = 1 };

    DIRECTION drection = DIRECTION::VERTICAL;
    float distance = 1;
    Bontu::Easing::EaseSettings easeSettings;  // 1 s, linear, removed at the end
    Engine::Vec3 startPos{};
    bool initDone = false;

    BR_COMPONENT(MoveControl, Engine::Component, drection, obj, distance, easeSettings)

    // Links the object back to this trigger and, the first time, remembers its home.
    void GenDefault();
    // The object at home (moveDone) or displaced, in world coordinates at z 0.
    void SetPosition(bool moveDone);
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    // Slides the object from where it stands to its home.
    void Fire();

    Bontu::MainGame::ObjMove* object() const { return obj.get(); }
    // The object was last put where it waits and has not been slid home since.
    bool waiting() const { return waiting_; }
    void SetObject(Bontu::MainGame::ObjMove* o) { obj = o; }

private:
    Engine::Ref<Bontu::MainGame::ObjMove> obj;
    bool waiting_ = false;
};
