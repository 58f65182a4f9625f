// The transition walls: every mode's entrance and exit (position, scale and alpha at the
// start, middle and end), the entrance threshold, a respawn putting the walls and the
// moved objects back as they stand at its point, a mode out of range, and a long level
// keeping only the objects near the camera in play, and portals seen whole as they come
// onto the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/level/MoveControl.h"
#include "game/maingame/level/ObjControl.h"
#include "game/maingame/level/WallControl.h"
#include "game/utilities/ObjectAnimator.h"

namespace {

using Bontu::Config::CheckPointData;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::Utilities::ObjectAnimator;
using namespace Bontu::MainGame;
using Engine::Vec3;

class TransitionWallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        Engine::Time::SetTimeScale(1);
        ObjectAnimator::StartAnim();
        wall = Engine::World::Get().CreateObject("Walls")->AddComponent<WallControl>();
    }
    void TearDown() override {
        ObjectAnimator::StartAnim();
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
    }
    ObjControl* Add(Vec3 pos, Engine::GameObject* parent = nullptr) {
        auto* o = Engine::World::Get().CreateObject("Obj", parent ? parent : wall->gameObject());
        o->transform().SetLocalPosition(pos);
        o->AddComponent<Engine::SpriteRenderer>();
        return o->AddComponent<ObjControl>();
    }
    static float Alpha(ObjControl* o) {
        return o->gameObject()->GetComponent<Engine::SpriteRenderer>()->color.a;
    }
    static void Frames(double seconds, double dt = 0.05) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
            Engine::World::Get().Frame(dt);
    }
    WallControl* wall = nullptr;
};

struct Pose {
    Vec3 offset;  // from home
    float scale, alpha;
};

void ExpectPose(ObjControl* o, Vec3 home, const Pose& p, const char* mode, const char* when) {
    Vec3 at = o->transform().localPosition();
    EXPECT_NEAR(at.x, home.x + p.offset.x, 0.05f) << mode << " " << when;
    EXPECT_NEAR(at.y, home.y + p.offset.y, 0.05f) << mode << " " << when;
    EXPECT_NEAR(o->transform().localScale().x, p.scale, 0.03f) << mode << " " << when;
    EXPECT_NEAR(o->transform().localScale().y, p.scale, 0.03f) << mode << " " << when;
    EXPECT_NEAR(o->gameObject()->GetComponent<Engine::SpriteRenderer>()->color.a, p.alpha, 0.03f)
        << mode << " " << when;
}

// An object 2 above the camera's fixed height (0) enters and leaves in every mode.
TEST_F(TransitionWallsTest, EveryModeEntersAndLeaves) {
    const float d = 3, n = 0.02f;  // slide distance; the "scale 0" of mode 8
    struct Case {
        TRANSITION_MODE mode;
        const char* name;
        Vec3 offset;  // slid from and to
        float scale;  // scaled from and to
    } cases[] = {
        {TRANSITION_MODE::MODE_1, "MODE_1", {0, 0, 0}, 1},
        {TRANSITION_MODE::MODE_2, "MODE_2", {d, d, 0}, 1},
        {TRANSITION_MODE::MODE_3, "MODE_3", {-d, d, 0}, 1},
        {TRANSITION_MODE::MODE_4, "MODE_4", {d, d, 0}, 1},
        {TRANSITION_MODE::MODE_5, "MODE_5", {d, -d, 0}, 1},
        {TRANSITION_MODE::MODE_6, "MODE_6", {-d, 0, 0}, 1},
        {TRANSITION_MODE::MODE_7, "MODE_7", {d, 0, 0}, 1},
        {TRANSITION_MODE::MODE_8, "MODE_8", {0, 0, 0}, n},
        {TRANSITION_MODE::MODE_9, "MODE_9", {0, 0, 0}, 2},
        {TRANSITION_MODE::MODE_10, "MODE_10", {0, d, 0}, 1},
        {TRANSITION_MODE::MODE_11, "MODE_11", {0, -d, 0}, 1},
    };
    for (const auto& c : cases) {
        SetUp();
        const Vec3 home{30, 2, 0};
        ObjControl* o = Add(home);
        GameConfig::wallCurrentMode = c.mode;
        wall->Init();
        ASSERT_FALSE(o->gameObject()->activeSelf()) << c.name << ": out of view at the start";
        const float mid = (1 + c.scale) / 2;
        const Vec3 half = c.offset * 0.5f;

        wall->UpdatePosition({home.x - wall->distanceIn + 0.01f, 0, 0});
        EXPECT_TRUE(o->gameObject()->activeSelf()) << c.name;
        EXPECT_TRUE(o->goIn) << c.name;
        ExpectPose(o, home, {c.offset, c.scale, 0}, c.name, "entrance start");
        Frames(0.15);
        ExpectPose(o, home, {half, mid, 0.5f}, c.name, "entrance middle");
        Frames(0.2);
        ExpectPose(o, home, {{}, 1, 1}, c.name, "entrance end");

        wall->UpdatePosition({home.x + wall->distanceOut - 3 + 0.01f, 0, 0});
        EXPECT_TRUE(o->goOut) << c.name;
        ExpectPose(o, home, {{}, 1, 1}, c.name, "exit start");
        Frames(0.15);
        ExpectPose(o, home, {half, mid, 0.5f}, c.name, "exit middle");
        Frames(0.2);
        ExpectPose(o, home, {c.offset, c.scale, 0}, c.name, "exit end");
        EXPECT_FALSE(o->gameObject()->activeSelf()) << c.name << ": hidden after its exit";
        TearDown();
    }
}

// Below the camera's fixed height the vertical slides turn over; an object that does not
// move only fades.
TEST_F(TransitionWallsTest, SlidesTurnOverBelowTheCameraAndStillObjectsOnlyFade) {
    struct Case {
        TRANSITION_MODE mode;
        float y;
        bool moves;
        Vec3 from;
    } cases[] = {
        {TRANSITION_MODE::MODE_2, 2, true, {3, 3, 0}},
        {TRANSITION_MODE::MODE_2, -2, true, {3, -3, 0}},
        {TRANSITION_MODE::MODE_10, -2, true, {0, -3, 0}},
        {TRANSITION_MODE::MODE_11, -2, true, {0, 3, 0}},
        {TRANSITION_MODE::MODE_4, 2, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SetUp();
        const Vec3 home{30, c.y, 0};
        ObjControl* o = Add(home);
        if (!c.moves) o->move = ObjControl::MOVE::NONE;
        GameConfig::wallCurrentMode = c.mode;
        wall->Init();
        wall->UpdatePosition({home.x - wall->distanceIn + 0.01f, 0, 0});
        ExpectPose(o, home, {c.from, 1, 0}, "case", "entrance start");
        Frames(0.35);
        ExpectPose(o, home, {{}, 1, 1}, "case", "entrance end");
        TearDown();
    }
}

TEST_F(TransitionWallsTest, AnObjectExactlyTheEntranceDistanceAheadWaits) {
    ObjControl* o = Add({30, 0, 0});
    wall->Init();
    wall->UpdatePosition({30 - wall->distanceIn, 0, 0});
    EXPECT_FALSE(o->goIn);
    EXPECT_FALSE(o->gameObject()->activeSelf());
    wall->UpdatePosition({30 - wall->distanceIn + 0.001f, 0, 0});
    EXPECT_TRUE(o->goIn);
    EXPECT_TRUE(o->gameObject()->activeSelf());
}

TEST_F(TransitionWallsTest, ModeNoneShowsNearObjectsAtOnceAndHidesTheRest) {
    ObjControl* ahead = Add({40, 0, 0});
    ObjControl* near = Add({22, 0, 0});
    ObjControl* behind = Add({5, 0, 0});
    GameConfig::wallCurrentMode = TRANSITION_MODE::NONE;
    wall->Init();
    wall->UpdatePosition({20, 0, 0});
    const float h = wall->width / 2 + 3;
    ASSERT_GT(40 - 20, h);
    EXPECT_FALSE(ahead->gameObject()->activeSelf());
    EXPECT_EQ(ahead->gameObject()->name, "hide");
    EXPECT_TRUE(near->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(near), 1);
    EXPECT_FALSE(behind->gameObject()->activeSelf());
    EXPECT_EQ(behind->gameObject()->name, "destroy");
}

TEST_F(TransitionWallsTest, AModeOutOfRangeFallsBackToTheFade) {
    wall->ChangeModeEvent(static_cast<TRANSITION_MODE>(42));
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_1);
    wall->ChangeModeEvent(TRANSITION_MODE::MODE_9);
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_9);
    CheckPointData c;
    c.wallMode = static_cast<TRANSITION_MODE>(-3);
    wall->UpdateWallNowEvent(c);
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_1);
}

// A move trigger and its object, the object `dx` ahead of the trigger.
MoveControl* MovePair(WallControl* wall, float triggerX, float objectX, ObjControl** object) {
    auto* obj = Engine::World::Get().CreateObject("Moved", wall->gameObject());
    obj->transform().SetLocalPosition({objectX, 1, 0});
    obj->AddComponent<Engine::SpriteRenderer>();
    *object = obj->AddComponent<ObjControl>();
    auto* moved = obj->AddComponent<ObjMove>();
    auto* t = Engine::World::Get().CreateObject("Trigger", wall->gameObject());
    t->transform().SetLocalPosition({triggerX, 6, 0});
    auto* m = t->AddComponent<MoveControl>();
    m->drection = MoveControl::DIRECTION::HORIZONTAL;
    m->distance = 2;
    m->SetObject(moved);
    return m;
}

// After a death the walls stand as they belong to the respawn point: its mode, the
// objects in view there shown at home, those passed hidden, those ahead waiting; moved
// objects ahead of the point wait displaced unless their trigger lies behind it.
TEST_F(TransitionWallsTest, ARespawnRestoresTheWallsOfItsCheckpoint) {
    ObjControl* passed = Add({10, 0, 0});
    ObjControl* inView = Add({102, 0, 0});
    ObjControl* ahead = Add({160, 0, 0});
    ObjControl *movedBehind, *movedTriggerBehind, *movedWaiting;
    MovePair(wall, 40, 50, &movedBehind);
    MovePair(wall, 95, 108, &movedTriggerBehind);
    MovePair(wall, 104, 110, &movedWaiting);
    wall->Init();
    // The character played on past all of it in another mode before dying.
    GameConfig::wallCurrentMode = TRANSITION_MODE::MODE_9;
    for (float c = 0; c < 200; c += 1) {
        wall->UpdatePosition({c, 0, 0});
        Frames(0.1);
    }
    CheckPointData point;
    point.characterPos = {100, 0};
    point.wallMode = TRANSITION_MODE::MODE_3;
    EventsConfig::UpdateWallNow(point);  // no handler yet: the walls start on their first frame
    Frames(0.05);
    EventsConfig::UpdateWallNow(point);
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_3);
    EXPECT_FALSE(passed->gameObject()->activeSelf());
    EXPECT_TRUE(passed->goIn && passed->goOut);
    EXPECT_TRUE(inView->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(inView), 1);
    EXPECT_EQ(inView->transform().localPosition(), (Vec3{102, 0, 0}));
    EXPECT_EQ(inView->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(ahead->gameObject()->activeSelf());
    EXPECT_FALSE(ahead->goIn);
    EXPECT_FLOAT_EQ(movedBehind->transform().position().x, 50);
    EXPECT_FLOAT_EQ(movedTriggerBehind->transform().position().x, 108);
    EXPECT_FLOAT_EQ(movedWaiting->transform().position().x, 108);  // 2 to the left of home
    EXPECT_TRUE(movedWaiting->gameObject()->activeSelf());
    // The character reaches its trigger again: the object slides home.
    movedWaiting->moveControl()->Fire();
    Frames(1.1);
    EXPECT_NEAR(movedWaiting->transform().position().x, 110, 1e-4);
}

// Along a level of 3,000 objects only those near the camera are active, and every one
// near it is.
// Runs the camera from `from` along a long row of objects at blue speed: everything in
// view is in play, nothing well behind is, nor (with `ahead`) anything well ahead; returns
// the most in play at once. Without `ahead` only what comes in ahead of the camera and
// what goes out well behind it is checked.
int SweepKeepsOnlyTheNearObjects(WallControl* wall, const std::vector<ObjControl*>& objs,
                                 float from = 0, bool ahead = true) {
    const double dt = 1.0 / 60;
    const float speed = 10.4f;
    int most = 0;
    for (int f = 0; f < 900; ++f) {
        float c = from + static_cast<float>(f) * speed * static_cast<float>(dt);
        wall->UpdatePosition({c, 0, 0});
        Engine::World::Get().Frame(dt);
        int active = 0;
        for (auto* o : objs) {
            float x = o->homePosition().x;
            bool on = o->gameObject()->activeSelf();
            active += on;
            if (ahead && x - c >= wall->distanceIn) {
                EXPECT_FALSE(on) << "ahead at " << x << ", camera " << c;
                if (on) return most;
            }
            // Behind by more than the exit point plus one exit's travel: gone.
            if (c - x > wall->distanceOut - 3 + speed * 0.3f + 0.5f) {
                EXPECT_FALSE(on) << "behind at " << x << ", camera " << c;
                if (on) return most;
            }
            if (x - c < wall->distanceIn && c - x <= (ahead ? wall->distanceOut - 3 : 0)) {
                EXPECT_TRUE(on) << "in view at " << x << ", camera " << c;
                if (!on) return most;
            }
        }
        most = std::max(most, active);
    }
    return most;
}

TEST_F(TransitionWallsTest, ALongLevelKeepsOnlyTheNearObjectsActive) {
    std::vector<ObjControl*> objs;
    for (int i = 0; i < 3000; ++i) objs.push_back(Add({0.5f * static_cast<float>(i), 0, 0}));
    wall->Init();
    EXPECT_LT(SweepKeepsOnlyTheNearObjects(wall, objs), 60);
}

// A zoom after the level is set up refits the view's width; the objects of every slice
// still come and go with the camera, zoomed in or out. (Objects in play when the view
// narrows stay, and those gone behind stay gone when it widens.)
TEST_F(TransitionWallsTest, AZoomedViewStillBringsInEveryObject) {
    std::vector<ObjControl*> objs;
    for (int i = 0; i < 3000; ++i) objs.push_back(Add({0.5f * static_cast<float>(i), 0, 0}));
    wall->Init();
    const float initial = wall->width;
    float from = 0;
    for (float size : {4.5f, 7.0f}) {
        SCOPED_TRACE(size);
        // What a zoom's refit sets (the test world has no camera to measure).
        wall->width = initial * size / 5.5f;
        wall->distanceIn = wall->width / 2 + 0.5f;
        wall->distanceOut = wall->width / 2;
        SweepKeepsOnlyTheNearObjects(wall, objs, from, false);
        from += 10.4f * 15;
    }
}

// At the fastest running speed, every portal of the packaged data has come in, faded
// in whole (glow too), by the frame in which the first of it reaches the view's right
// edge, in fading and scaling modes; a block at the same place comes in later.
TEST_F(TransitionWallsTest, PortalsAreWholeAsTheyComeOntoTheScreen) {
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    const float fastest = 19.2f, dt = 1.0f / 60;
    const char* portals[] = {"CubePortal", "ShipPortal",  "BallPortal",   "UfoPortal",
                             "WavePortal", "RobotPortal", "SpiderPortal", "GravityDown",
                             "GravityUp",  "SizeMini",    "SizeNormal",   "MirrorOn",
                             "MirrorOff",  "DualOn",      "DualOff",      "TeleportIn"};
    for (TRANSITION_MODE mode : {TRANSITION_MODE::MODE_1, TRANSITION_MODE::MODE_2,
                                 TRANSITION_MODE::MODE_8, TRANSITION_MODE::MODE_9}) {
        for (const char* name : portals) {
            SCOPED_TRACE(::testing::Message() << name << " mode " << static_cast<int>(mode));
            SetUp();
            std::string error;
            auto t = Engine::Resources::LoadTemplate(std::string("Blocks/Portals/") + name, &error);
            ASSERT_TRUE(t) << error;
            Engine::GameObject* portal = t->Instantiate(wall->gameObject());
            portal->transform().SetLocalPosition({60, 1.5f, 0});
            ObjControl* block = Add({60, 0.5f, 0});
            auto sprites = portal->GetComponentsInChildren<Engine::SpriteRenderer>(true);
            ASSERT_FALSE(sprites.empty());
            std::vector<float> own;  // as the template draws them: the glow half see-through
            for (auto* r : sprites) own.push_back(r->color.a);
            GameConfig::wallCurrentMode = mode;
            wall->Init();
            float left = 60;
            for (auto* r : sprites) left = std::min(left, r->WorldBounds().x);
            ASSERT_LT(left, 60 - 1);  // the glow reaches beyond the frame
            const float edge = wall->width / 2;
            float c = 20;
            for (; left - c > edge; c += fastest * dt) {
                wall->UpdatePosition({c, 0, 0});
                Frames(dt, dt);
            }
            EXPECT_TRUE(portal->activeSelf());
            for (size_t i = 0; i < sprites.size(); ++i)
                EXPECT_NEAR(sprites[i]->color.a, own[i], 0.01f) << sprites[i]->gameObject()->name;
            EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](float a) { return a < 0.9f; }))
                << "the glow is see-through";
            EXPECT_NEAR(portal->transform().localScale().x, 1, 0.01f);
            EXPECT_FALSE(block->goIn);  // a block there is not in yet
        }
    }
}

}  // namespace
