/*
 * Offers two kinds of static helper that keep no state of their own. The object shortcuts return
 * an ease that writes to the object by itself, while the interpolation helpers only compute a
 * value from an ease's progress and leave the writing to the caller. The overloads that differ in
 * argument order or input type forward to a single implementation, so a change there reaches them
 * all.
 */
#pragma once
// Shortcuts of the easing engine: ease a scene object's position, scale or rotation,
// interpolate vectors, quaternions and colours with an ease object's progress, and
// create ease objects from settings, curves or states.
#include <memory>

#include "engine/core/Math.h"
#include "game/easing/EaseObject.h"

namespace Engine {
// A forward declaration is enough because only pointers to it appear in this header.
class GameObject;
}

namespace Bontu::Easing {

struct Ease {
    // Moves in world space towards an absolute destination, not by an offset. The returned ease
    // can be given further settings by the caller, but replacing its update callback would stop
    // the object from being moved.
    static std::shared_ptr<EaseObject> EaseMove(Engine::GameObject* obj, Engine::Vec3 dest,
                                                float duration);
    // The destination is relative to the parent, so the object still follows a parent that moves
    // during the ease.
    static std::shared_ptr<EaseObject> EaseMoveLocal(Engine::GameObject* obj, Engine::Vec3 dest,
                                                     float duration);
    static std::shared_ptr<EaseObject> EaseScale(Engine::GameObject* obj, Engine::Vec3 dest,
                                                 float duration);
    // The angles are turned into a quaternion once, at the call. The blend then runs between two
    // orientations, so full extra turns in the angles are not played out.
    static std::shared_ptr<EaseObject> EaseRotation(Engine::GameObject* obj, Engine::Vec3 euler,
                                                    float duration);
    static std::shared_ptr<EaseObject> EaseRotation(Engine::GameObject* obj, Engine::Quat dest,
                                                    float duration);
    // The target has zero x and y angles, so an object tilted on those axes is levelled as it
    // turns.
    static std::shared_ptr<EaseObject> EaseRotation(Engine::GameObject* obj, float angleZ,
                                                    float duration);

    static Engine::Vec3 EaseVector(Engine::Vec3 start, Engine::Vec3 end, const EaseObject& e);
    // Both argument orders are accepted throughout; this one suits callers that put the ease
    // first.
    static Engine::Vec3 EaseVector(const EaseObject& e, Engine::Vec3 start, Engine::Vec3 end) {
        return EaseVector(start, end, e);
    }
    static Engine::Vec2 EaseVector(Engine::Vec2 start, Engine::Vec2 end, const EaseObject& e);
    static Engine::Vec2 EaseVector(const EaseObject& e, Engine::Vec2 start, Engine::Vec2 end) {
        return EaseVector(start, end, e);
    }
    // Component-wise, not renormalised.
    static Engine::Quat EaseQuaternion(Engine::Quat start, Engine::Quat end, const EaseObject& e);
    static Engine::Quat EaseQuaternion(const EaseObject& e, Engine::Quat start, Engine::Quat end) {
        return EaseQuaternion(start, end, e);
    }
    // Converts the end angles on every call, so a caller using it each frame can save work by
    // converting once and using the quaternion overload.
    static Engine::Quat EaseQuaternion(Engine::Quat start, Engine::Vec3 endEuler,
                                       const EaseObject& e);
    static Engine::Quat EaseQuaternion(const EaseObject& e, Engine::Quat start,
                                       Engine::Vec3 endEuler) {
        return EaseQuaternion(start, endEuler, e);
    }
    // Each channel clamped to 0..1.
    static Engine::Color EaseColor(Engine::Color start, Engine::Color end, const EaseObject& e);
    static Engine::Color EaseColor(const EaseObject& e, Engine::Color start, Engine::Color end) {
        return EaseColor(start, end, e);
    }

    // The CreateEase overloads pick the matching EaseObject::Create by argument type and bind no
    // scene object, so the caller supplies whatever should happen on update.
    static std::shared_ptr<EaseObject> CreateEase(const EaseSettings& settings) {
        return EaseObject::Create(settings);
    }
    static std::shared_ptr<EaseObject> CreateEase(EaseData data) {
        return EaseObject::Create(data);
    }
    static std::shared_ptr<EaseObject> CreateEase(const EaseState& state) {
        return EaseObject::Create(state);
    }
};

}  // namespace Bontu::Easing
