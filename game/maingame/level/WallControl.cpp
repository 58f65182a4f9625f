/*
 * Sorts the map's objects by x into slices and drives the entrance and exit of each ObjControl
 * from the camera's position. Start subscribes to the position, mode, respawn and map-end events.
 * Init builds the slices and places their objects for the first view; after that, position events
 * move objects through their states and a respawn event resets them. The handlers share the
 * slices, the view width and the global wallCurrentMode. Until Init has run there are no slices,
 * so a position event changes nothing.
 */
#include "game/maingame/level/WallControl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/utilities/ObjectAnimator.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::WallControl)

using Config::EventsConfig;
using Config::GameConfig;

TRANSITION_MODE WallControl::ValidMode(TRANSITION_MODE mode) {
    int m = static_cast<int>(mode);
    if (m >= 0 && m <= static_cast<int>(TRANSITION_MODE::MODE_11)) return mode;
    static bool said = false;
    if (!said) {
        said = true;
        Engine::Log::Warning("WallControl: unknown transition mode " + std::to_string(m) +
                             ", the walls fade in and out (mode 1)");
    }
    return TRANSITION_MODE::MODE_1;
}

void WallControl::Start() {
    positionHandler_ =
        EventsConfig::AddUpdatePositionEvent([this](Engine::Vec3 p) { UpdatePosition(p); });
    modeHandler_ =
        EventsConfig::AddChangeModeEvent([this](TRANSITION_MODE m) { ChangeModeEvent(m); });
    wallNowHandler_ = EventsConfig::AddUpdateWallNowEvent(
        [this](const Config::CheckPointData& c) { UpdateWallNowEvent(c); });
    // Every object's exit and entrance freezes where it stands at the map's end.
    endMapHandler_ = EventsConfig::AddEndMapEvent([] { Utilities::ObjectAnimator::StopAnim(); });
    registered_ = true;
}

void WallControl::OnDestroy() {
    // Without Start the handler ids are still their initial 0 and stand for no subscription of
    // this object.
    if (!registered_) return;
    EventsConfig::RemoveUpdatePositionEvent(positionHandler_);
    EventsConfig::RemoveChangeModeEvent(modeHandler_);
    EventsConfig::RemoveUpdateWallNowEvent(wallNowHandler_);
    EventsConfig::RemoveEndMapEvent(endMapHandler_);
}

void WallControl::UpdateSizeByCamera() {
    Engine::Camera* cam = nullptr;
    if (CameraFollow::instance && CameraFollow::instance->cameraControl)
        cam = CameraFollow::instance->cameraControl->cam.get();
    if (!cam) cam = Engine::Camera::main();
    float size = cam ? cam->orthographicSize : 5.5f;
    float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
    // The negated test catches a NaN aspect as well as zero and negative ones.
    if (!(aspect > 0)) aspect = 16.0f / 9.0f;
    width = 2 * size * aspect;
    // With size 5 and aspect 1.6 the width is 16: objects come in from 8.5 ahead of the camera and
    // count as in view until 8 behind it.
    distanceIn = width / 2 + 0.5f;
    distanceOut = width / 2;
}

void WallControl::Init() {
    UpdateSizeByCamera();
    auto objs = gameObject()->GetComponentsInChildren<ObjControl>();
    objMoves.clear();
    for (auto* m : gameObject()->GetComponentsInChildren<ObjMove>()) objMoves.emplace_back(m);
    // Every move trigger links its object first, so each object finds its trigger.
    for (auto* t : gameObject()->GetComponentsInChildren<MoveControl>()) t->GenDefault();
    float max = 0;
    for (auto* o : objs) max = std::max(max, o->transform().position().x);
    groupWalls.clear();
    sliceWidth_ = width;
    // With the farthest object at 45 and a width of 16, this makes 3 slices, ending at 16, 32 and
    // 48.
    int n = width > 0 ? static_cast<int>(std::ceil(max / width)) : 0;
    // Each object goes to the first group whose end is at or past it, in one pass.
    auto end = [this](int i) { return width * static_cast<float>(i + 1); };
    // Membership is settled for all objects before the first GetDefault, because that call
    // displaces objects with a move trigger and would change the x they are sorted by.
    std::vector<std::vector<ObjControl*>> members(static_cast<size_t>(n));
    for (auto* o : objs) {
        if (o->isGroup || n == 0) continue;
        float x = o->transform().position().x;
        // Division can round to a neighbouring slice, so the two loops below correct the guess
        // against end() itself. With width 16, x = 32 gives 1, the slice that ends at 32; an x of
        // 0 or less goes to slice 0.
        float guess = std::ceil(x / width) - 1;
        int k = guess <= 0 ? 0 : guess >= static_cast<float>(n) ? n : static_cast<int>(guess);
        while (k > 0 && x <= end(k - 1)) --k;
        while (k < n && !(x <= end(k))) ++k;
        if (k < n) members[static_cast<size_t>(k)].push_back(o);
    }
    for (int i = 0; i < n; ++i) {
        GroupWall g;
        g.startPos = width * static_cast<float>(i);
        g.endPos = end(i);
        for (auto* o : members[static_cast<size_t>(i)]) {
            o->GetDefault();
            o->isGroup = true;
            g.walls.push_back(o);
        }
        groupWalls.push_back(std::move(g));
    }
    mapLength_ = max + offset;
    if (CameraFollow::instance) CameraFollow::instance->mapLength = mapLength_;

    float c = CameraFollow::instance ? CameraFollow::instance->transform().position().x : 0;
    for (auto& g : groupWalls) {
        bool near = NearGroup(g, c);
        for (auto& r : g.walls)
            if (auto* o = r.get())
                o->InitGround(near && InView(o->transform().position().x, o->lead, c), false);
    }
}

template <class F>
void WallControl::ForGroupsNear(float x, F&& f) {
    if (groupWalls.empty() || !(width > 0) || !(sliceWidth_ > 0)) return;
    // Slices are as wide as the view was when they were made, from 0; a zoom since then
    // changes the range looked at, not where the slices lie.
    float first = std::floor((x - width) / sliceWidth_),
          last = std::floor((x + width) / sliceWidth_);
    int n = static_cast<int>(groupWalls.size());
    // The bounds are compared as floats before the cast, so a position far off the map cannot
    // overflow the int. With 3 slices of 16, a width of 16 and x = 40, first is 1 and last is 3,
    // which gives slices 1 and 2; a range wholly left of 0 gives hi = -1 and no turn of the loop.
    int lo = first < 0 ? 0 : first >= static_cast<float>(n) ? n : static_cast<int>(first);
    int hi = last < 0 ? -1 : last >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(last);
    for (int i = lo; i <= hi; ++i) {
        GroupWall& g = groupWalls[static_cast<size_t>(i)];
        if (g.endPos > x - width && g.startPos < x + width) f(g);
    }
}

void WallControl::UpdatePosition(Engine::Vec3 cameraPosition) {
    const float c = cameraPosition.x;
    const float y = GameConfig::levesldata ? GameConfig::levesldata->groundFix.fixedPosition : 0;
    if (GameConfig::wallCurrentMode != TRANSITION_MODE::NONE) {
        ForGroupsNear(c, [&](GroupWall& g) {
            for (auto& r : g.walls) {
                ObjControl* o = r.get();
                if (!o) continue;
                float x = o->transform().position().x;
                // An object far behind the camera passes this test too, so one the camera has
                // jumped over enters on this call and can leave only on a later one. At width 16
                // the entrance starts 8.5 ahead, plus lead, and the exit more than 5 behind.
                if (!o->goIn && x - o->lead - c < distanceIn) {
                    o->gameObject()->SetActive(true);
                    o->GoIn(y);
                } else if (!o->goOut && c - x > distanceOut - 3) {
                    o->GoOut(y);
                }
            }
        });
        return;
    }
    // Mode NONE has three zones instead of transitions. At width 16, h is 11: objects more than 11
    // ahead, plus lead, are hidden, those 11 or more behind are taken away, and those between are
    // shown.
    const float h = width / 2 + 3;
    ForGroupsNear(c, [&](GroupWall& g) {
        for (auto& r : g.walls) {
            ObjControl* o = r.get();
            if (!o) continue;
            Engine::GameObject* obj = o->gameObject();
            float x = o->transform().position().x;
            // Each state is set once: setting it again would change nothing.
            if (x - o->lead - c > h) {
                // The object's name records the last state set here. The active state and flags
                // are compared as well, because a respawn or a trigger can change them without
                // touching the name.
                if (obj->name == "hide" && !obj->activeSelf() && !o->goIn && !o->goOut) continue;
                obj->name = "hide";
                o->HideObj();
            } else if (c - x < h) {
                if (obj->name == "show" && obj->activeSelf() && o->show) continue;
                obj->name = "show";
                obj->SetActive(true);
                o->Show();
            } else {
                if (obj->name == "destroy" && !obj->activeSelf()) continue;
                obj->name = "destroy";
                o->DestroyObj();
            }
        }
    });
}

// Transitions already running keep the targets they began with; the new mode counts from the next
// entrance or exit.
void WallControl::ChangeModeEvent(TRANSITION_MODE mode) {
    GameConfig::wallCurrentMode = ValidMode(mode);
}

void WallControl::UpdateWallNowEvent(const Config::CheckPointData& checkPoint) {
    GameConfig::wallCurrentMode = ValidMode(checkPoint.wallMode);
    const float cx = checkPoint.characterPos.x;
    // Visibility is judged from a, the character's x plus the follow offset, while the move
    // triggers below are judged from cx itself.
    const float a = cx + (CameraFollow::instance ? CameraFollow::instance->offsetPos_X : 0);
    for (auto& g : groupWalls) {
        bool near = NearGroup(g, a), passed = a > g.endPos;
        for (auto& r : g.walls) {
            ObjControl* o = r.get();
            if (!o) continue;
            // A slice behind and out of reach is put away with goIn and goOut both set. Other
            // slices are reset, and their objects outside the view get goIn false, so the camera
            // can still bring them in.
            if (passed && !near)
                o->DestroyObj();
            else
                o->ResetGround(near && InView(o->homePosition().x, o->lead, a), false);
        }
    }
    // After the reset, which puts every object at home: objects behind the point, and
    // those whose trigger lies behind it, stand at home; the others wait displaced.
    for (auto& r : objMoves) {
        ObjMove* m = r.get();
        MoveControl* t = m ? m->moveControl.get() : nullptr;
        if (!t) continue;
        float x = t->startPos.x, triggerX = t->transform().position().x;
        // With cx = 50, an object whose home is at 40 stands at home. One at 60 does so if its
        // trigger is at 45 but waits if it is at 55, and one at exactly 50 waits.
        bool moveDone = x < cx || (x > cx && cx > triggerX);
        t->SetPosition(moveDone);
    }
}

}  // namespace Bontu::MainGame
