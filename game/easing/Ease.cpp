/*
 * Builds eases that move, scale or rotate a scene object, and supplies the interpolation they use.
 * Each shortcut reads the object's current value as the start, then Drive creates an ease from 0
 * to 1 and installs a callback that writes the blended value back. The callback holds a reference
 * that can tell when the object is gone, so an ease may outlive its target.
 */
#include "game/easing/Ease.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Bontu::Easing {

using Engine::Color;
using Engine::GameObject;
using Engine::Quat;
using Engine::Vec2;
using Engine::Vec3;

namespace {
// Writes each frame's value while the object lives; a destroyed object ends the ease.
template <class Write>
std::shared_ptr<EaseObject> Drive(GameObject* obj, float duration, Write write) {
    // Running from 0 to 1 leaves the real start and end values to the write callback. A null
    // object still gets an ease, with no update callback set, so the caller always receives a
    // usable pointer.
    auto ease = EaseObject::Create(0, 1, duration);
    if (!obj) return ease;
    Engine::Ref<GameObject> target(obj);
    ease->SetOnUpdate([target, write](EaseObject& e) {
        GameObject* o = target.get();
        if (!o) {
            e.Remove();
            return;
        }
        write(*o, e);
    });
    return ease;
}
}  // namespace

std::shared_ptr<EaseObject> Ease::EaseMove(GameObject* obj, Vec3 dest, float duration) {
    // The start is taken when the shortcut is called and never read again, so movement made by
    // other code during the ease is overwritten at the next update.
    Vec3 start = obj ? obj->transform().position() : Vec3{};
    return Drive(obj, duration, [start, dest](GameObject& o, EaseObject& e) {
        o.transform().SetPosition(EaseVector(start, dest, e));
    });
}

std::shared_ptr<EaseObject> Ease::EaseMoveLocal(GameObject* obj, Vec3 dest, float duration) {
    Vec3 start = obj ? obj->transform().localPosition() : Vec3{};
    return Drive(obj, duration, [start, dest](GameObject& o, EaseObject& e) {
        o.transform().SetLocalPosition(EaseVector(start, dest, e));
    });
}

std::shared_ptr<EaseObject> Ease::EaseScale(GameObject* obj, Vec3 dest, float duration) {
    Vec3 start = obj ? obj->transform().localScale() : Vec3{};
    return Drive(obj, duration, [start, dest](GameObject& o, EaseObject& e) {
        o.transform().SetLocalScale(EaseVector(start, dest, e));
    });
}

std::shared_ptr<EaseObject> Ease::EaseRotation(GameObject* obj, Quat dest, float duration) {
    // World rotation, unlike EaseMoveLocal and EaseScale, which work on local values.
    Quat start = obj ? obj->transform().rotation() : Quat{};
    return Drive(obj, duration, [start, dest](GameObject& o, EaseObject& e) {
        o.transform().SetRotation(EaseQuaternion(start, dest, e));
    });
}

std::shared_ptr<EaseObject> Ease::EaseRotation(GameObject* obj, Vec3 euler, float duration) {
    return EaseRotation(obj, Quat::Euler(euler), duration);
}

std::shared_ptr<EaseObject> Ease::EaseRotation(GameObject* obj, float angleZ, float duration) {
    return EaseRotation(obj, Quat::Euler(0, 0, angleZ), duration);
}

Vec3 Ease::EaseVector(Vec3 start, Vec3 end, const EaseObject& e) {
    return Vec3::Lerp(start, end, e.Progress());
}

Vec2 Ease::EaseVector(Vec2 start, Vec2 end, const EaseObject& e) {
    return Vec2::Lerp(start, end, e.Progress());
}

Quat Ease::EaseQuaternion(Quat start, Quat end, const EaseObject& e) {
    float p = e.Progress();
    // Halfway from (0, 0, 0, 1) to (0, 0, 1, 0) this gives (0, 0, 0.5, 0.5), whose length is about
    // 0.71. Signs matter too: q and -q are the same rotation but are approached along different
    // paths.
    return {start.x + (end.x - start.x) * p, start.y + (end.y - start.y) * p,
            start.z + (end.z - start.z) * p, start.w + (end.w - start.w) * p};
}

Quat Ease::EaseQuaternion(Quat start, Vec3 endEuler, const EaseObject& e) {
    return EaseQuaternion(start, Quat::Euler(endEuler), e);
}

Color Ease::EaseColor(Color start, Color end, const EaseObject& e) {
    Color c = Color::Lerp(start, end, e.Progress());
    // Clamping follows the blend, so a channel that comes out at 1.2 is returned as 1 and one at
    // -0.1 as 0.
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

}  // namespace Bontu::Easing
