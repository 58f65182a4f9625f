// Timed level changes through the easing engine and the object animator: camera
// triggers (zoom, pin, shake, fade), colour blends of the level groups, ground slides;
// and the templates the level runtime names in the asset registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/easing/Ease.h"
#include "game/gameui/AttemptControl.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/CameraTrigger.h"
#include "game/maingame/level/ColorTrigger.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelColors.h"
#include "game/utilities/ObjectAnimator.h"

namespace {

using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Bontu::Config::STATUS;
using Bontu::Easing::EaseSettings;
using Bontu::MainGame::CameraFollow;
using Engine::Color;
using Engine::Vec3;
using Engine::World;

// Each test starts from an emptied world and fresh configuration. The rig and its control exist
// only after MakeRig, so tests that skip it must not touch the two pointers, which stay null.
class TimedChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        Bontu::Utilities::ObjectAnimator::StartAnim();
        // Triggers write what a respawn must restore into this object, so every test gets a new
        // one. The zoom test depends on its camera size reading 0 before anything has fired.
        GameConfig::levesldata = std::make_shared<Bontu::MainGame::Levesldata>();
    }
    void TearDown() override {
        World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
    }
    static void Run(float seconds) {
        // Whole frames of 1/60 s. The slack of 1e-4 absorbs the rounding of the float sum:
        // Run(0.5f) gives 30 frames, where a sum just short of 0.5 would otherwise add a 31st.
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) World::Get().Frame(1.0 / 60);
    }
    // A rig with the camera control child, as in the main game scene.
    void MakeRig() {
        rig = World::Get().CreateObject("Rig")->AddComponent<CameraFollow>();
        // The depth of -4 matters to the pin test, which expects it to survive a move to a
        // position whose z is 0.
        rig->transform().SetPosition({0, 0, -4});
        auto* child = World::Get().CreateObject("Control", rig->gameObject());
        control = child->AddComponent<CameraControl>();
        control->cam = child->AddComponent<Engine::Camera>();
        control->spriteRenderer = child->AddComponent<Engine::SpriteRenderer>();
        // The overlay begins fully transparent, so the alpha the fade test reads comes from the
        // fade alone.
        control->spriteRenderer->color = {0, 0, 0, 0};
        rig->cameraControl = control;
    }
    CameraTrigger* MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE mode) {
        auto* t = World::Get().CreateObject("CameraTrigger")->AddComponent<CameraTrigger>();
        t->mode = mode;
        return t;
    }
    // The body is handed straight to OnTriggerEnter2D, so no physics contact has to be arranged.
    // The world owns it, and the reference is good only until the world is reset.
    Engine::Collider2D& Body(bool isTrigger = false) {
        auto* c = World::Get().CreateObject("Body")->AddComponent<Engine::BoxCollider2D>();
        c->isTrigger = isTrigger;
        return *c;
    }
    CameraFollow* rig = nullptr;
    CameraControl* control = nullptr;
};

TEST_F(TimedChangesTest, ZoomTriggerEasesSizeAndOffsetAndIsKeptForRespawns) {
    MakeRig();
    auto* trigger = MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE::ZOOM);
    // One second to size 8.5 with the view shifted 2 to the right.
    trigger->param = {1, 8.5f, {2, 0}};
    // A collider that is itself a trigger changes nothing.
    trigger->OnTriggerEnter2D(Body(true));
    Run(0.2f);
    EXPECT_FLOAT_EQ(control->cam->orthographicSize, 5.5f);
    EXPECT_FLOAT_EQ(GameConfig::levesldata->cameraSize.magnitude, 0);

    trigger->OnTriggerEnter2D(Body());
    // The target is recorded at once, before any frame has run, and not the size reached so far. A
    // respawn in the middle of the zoom can therefore restore the final view.
    EXPECT_FLOAT_EQ(GameConfig::levesldata->cameraSize.magnitude, 8.5f);
    Run(0.5f);
    // Only bounds are checked halfway, so the test does not depend on the shape of the easing
    // curve.
    float halfway = control->cam->orthographicSize;
    EXPECT_GT(halfway, 5.5f);
    EXPECT_LT(halfway, 8.5f);
    Run(0.7f);
    EXPECT_FLOAT_EQ(control->cam->orthographicSize, 8.5f);
    EXPECT_FLOAT_EQ(control->transform().localPosition().x, 2);

    // A newer zoom replaces the running one: a respawn's instant zoom is not undone.
    trigger->param = {2, 3, {0, 0}};
    // Fire starts the change without a collider. This zoom would take 2 s to reach size 3 and is
    // cut off after 0.5 s.
    trigger->Fire();
    Run(0.5f);
    ZoomParameter restore{0, 5.5f, {0, 0}};
    control->Zoom(&restore);
    // Longer than the 1.5 s the replaced zoom had left, so if it were still writing, the size
    // would have drifted away from 5.5.
    Run(2);
    EXPECT_FLOAT_EQ(control->cam->orthographicSize, 5.5f);
    EXPECT_FLOAT_EQ(control->transform().localPosition().x, 0);
}

TEST_F(TimedChangesTest, PinTriggerMovesTheRigAndStopsFollowingUntilReleased) {
    MakeRig();
    rig->follow = true;
    auto* pin = MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE::STATIC);
    pin->status = STATUS::IN;
    pin->staticPos = {10, 3, 0};
    pin->easeSettings.Time = 1;
    pin->OnTriggerEnter2D(Body());
    // Following stops on the touch itself, before the first frame of the move. Otherwise the
    // follow code and the easing would both set the rig's position.
    EXPECT_FALSE(rig->follow);
    EXPECT_EQ(GameConfig::levesldata->staticCamera.status, STATUS::IN);
    EXPECT_FLOAT_EQ(GameConfig::levesldata->staticCamera.pos.x, 10);
    Run(0.5f);
    EXPECT_NEAR(rig->transform().localPosition().x, 5, 0.2f);
    Run(0.7f);
    // Only x and y come from the pin: its z is 0, yet the rig keeps -4.
    EXPECT_EQ(rig->transform().localPosition(), (Vec3{10, 3, -4}));
    EXPECT_FALSE(rig->follow);

    pin->status = STATUS::OUT;
    pin->staticPos = {12, 0, 0};
    pin->Fire();
    // Release is not immediate. Following resumes only once the move out has finished, here after
    // the 1 s still set in easeSettings.
    EXPECT_FALSE(rig->follow);
    Run(1.2f);
    EXPECT_TRUE(rig->follow);
}

// While the view stands still the level keeps coming into place around where a following
// view would be, so what lies beyond the still frame is there when the character arrives.
TEST_F(TimedChangesTest, APinnedViewStillBringsInTheLevelAheadOfTheCharacter) {
    MakeRig();
    auto* runner = World::Get().CreateObject("Runner");
    auto* run = runner->AddComponent<Bontu::MainGame::CharacterRun>();
    run->SetEnabled(false);  // moved by hand here
    run->follow = true;
    rig->characterRun = run;
    rig->target = runner;
    rig->offsetPos_X = 3;
    rig->follow = true;
    std::vector<float> published;
    // The handler fills a local vector by reference and stays registered until TearDown clears the
    // events, so no frame may run between the end of this test and that point.
    EventsConfig::AddUpdatePositionEvent([&](Vec3 p) { published.push_back(p.x); });
    auto* pin = MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE::STATIC);
    pin->status = STATUS::IN;
    pin->staticPos = {3, 0, 0};
    pin->easeSettings.Time = 0.1f;
    pin->OnTriggerEnter2D(Body());
    Run(0.5f);
    ASSERT_FALSE(rig->follow);
    for (float x : {1.0f, 6.0f, 12.0f}) {
        runner->transform().SetPosition({x, 0, 0});
        published.clear();
        Run(1.0f / 60);
        ASSERT_FALSE(published.empty()) << "nothing published with the character at " << x;
        // The published x is the character's plus the offset of 3, and never less than the pinned
        // 3: characters at 1, 6 and 12 give 4, 9 and 15 while the rig stays at 3.
        EXPECT_FLOAT_EQ(published.back(), std::max(3.0f, x + 3)) << x;
        EXPECT_NEAR(rig->transform().position().x, 3, 1e-4f) << "the view itself stays";
    }
}

TEST_F(TimedChangesTest, FadeTriggerCoversAndClearsTheView) {
    MakeRig();
    auto* fade = MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE::FADE);
    fade->status = STATUS::IN;
    fade->easeSettings.Time = 0.5f;
    fade->OnTriggerEnter2D(Body());
    Run(0.25f);
    float a = control->spriteRenderer->color.a;
    EXPECT_GT(a, 0.2f);
    EXPECT_LT(a, 0.8f);
    Run(0.4f);
    EXPECT_FLOAT_EQ(control->spriteRenderer->color.a, 1);
    EXPECT_TRUE(control->spriteRenderer->enabled());

    fade->status = STATUS::OUT;
    fade->Fire();
    Run(0.7f);
    EXPECT_FLOAT_EQ(control->spriteRenderer->color.a, 0);
    // A cleared overlay is also switched off, not merely left transparent.
    EXPECT_FALSE(control->spriteRenderer->enabled());
    // NONE leaves the overlay alone.
    fade->status = STATUS::NONE;
    fade->Fire();
    Run(0.1f);
    EXPECT_FLOAT_EQ(control->spriteRenderer->color.a, 0);
}

TEST_F(TimedChangesTest, ShakeTriggerShakesWithinItsMagnitudeAndStopsWithTheTrigger) {
    MakeRig();
    // The rest position of 0.5 lies outside the shake's magnitude of 0.2, so a shaken x can never
    // be mistaken for a resting one. The shake is centred on 0, not on this offset, which is why x
    // is compared with 0.2 directly.
    control->transform().SetLocalPosition({0.5f, 0, 0});
    auto* shake = MakeTrigger(CameraTrigger::CAMERA_TRIGGER_MODE::SHAKE);
    shake->duration = 0.3f;
    shake->magnitude = 0.2f;
    shake->OnTriggerEnter2D(Body());
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        World::Get().Frame(1.0 / 60);
        Vec3 p = control->transform().localPosition();
        if (p.x != 0.5f) moved = true;
        if (p.x != 0.5f) {
            EXPECT_LE(std::fabs(p.x), 0.2f);
        }
        EXPECT_LE(std::fabs(p.y), 0.2f);
    }
    EXPECT_TRUE(moved);
    shake->gameObject()->SetActive(false);
    // Deactivating the trigger puts the view back at once, with no frame in between. The run after
    // it shows that nothing goes on shaking.
    EXPECT_EQ(control->transform().localPosition(), (Vec3{0.5f, 0, 0}));
    Run(0.2f);
    EXPECT_EQ(control->transform().localPosition(), (Vec3{0.5f, 0, 0}));
}

// The end-of-level shake, run by the character, is one round: it is over well before the
// completion panel has been looked at, and the view stands still after it.
TEST_F(TimedChangesTest, TheEndOfLevelShakeIsOneRoundAndThenTheViewStandsStill) {
    MakeRig();
    control->transform().SetLocalPosition({0.5f, 0, 0});
    // The coroutine belongs to the rig and no trigger is involved, so it has to end by itself
    // after its 1 s.
    rig->StartCoroutine(rig->Shake(1, 0.8f));
    int moving = 0;
    for (int i = 0; i < 60; ++i) {
        World::Get().Frame(1.0 / 60);
        if (control->transform().localPosition() != Vec3{0.5f, 0, 0}) ++moving;
    }
    // Nearly all of the 60 frames must move; the few spare ones allow for the first and last frame
    // of the round.
    EXPECT_GE(moving, 55);
    Run(0.1f);
    for (int i = 0; i < 300; ++i) {
        World::Get().Frame(1.0 / 60);
        ASSERT_EQ(control->transform().localPosition(), (Vec3{0.5f, 0, 0})) << "frame " << i;
    }
}

TEST_F(TimedChangesTest, ColourTriggersOfOneGroupReplaceEachOtherAndRespawnStopsThem) {
    auto* colors = World::Get().CreateObject("LevelColors")->AddComponent<LevelColors>();
    colors->obj.currenColor = {0, 0, 0, 1};
    auto* first =
        World::Get().CreateObject("ColorTrigger")->AddComponent<Bontu::MainGame::ColorTrigger>();
    first->colorType = LevelColors::ColorType::obj;
    first->color = {1, 1, 1, 1};
    first->easeSettings.Time = 1;
    first->OnTriggerEnter2D(Body(true));
    Run(0.2f);
    EXPECT_EQ(colors->obj.currenColor, (Color{0, 0, 0, 1}));

    first->OnTriggerEnter2D(Body());
    Run(0.5f);
    Color reached = colors->obj.currenColor;
    EXPECT_GT(reached.r, 0.3f);
    EXPECT_LT(reached.r, 0.7f);
    EXPECT_FALSE(colors->obj.finish);

    // The second change starts from the colour reached; the first no longer writes.
    first->color = {0, 0, 1, 1};
    // A time of 0 makes the change instant; the two frames that follow are enough for it to be
    // written and marked finished.
    first->easeSettings.Time = 0;
    first->Fire();
    Run(1.0f / 30);
    EXPECT_EQ(colors->obj.currenColor, (Color{0, 0, 1, 1}));
    EXPECT_TRUE(colors->obj.finish);
    // The first blend had 0.5 s left when it was replaced. Running past its end would show white
    // if it still wrote.
    Run(0.6f);
    EXPECT_EQ(colors->obj.currenColor, (Color{0, 0, 1, 1}));

    // A respawn's colours stay even while a long blend was still running.
    first->color = {1, 0, 0, 1};
    first->easeSettings.Time = 3;
    first->Fire();
    Run(0.5f);
    Bontu::MainGame::ColorLevel start;
    start.obj.targetColor = {0, 1, 0, 1};
    colors->UpdateNow(start);
    // The 3 s blend would have 2.5 s to go here, so a surviving one would pull the colour towards
    // red during this second.
    Run(1);
    EXPECT_EQ(colors->obj.currenColor, (Color{0, 1, 0, 1}));
    EXPECT_TRUE(colors->obj.finish);
}

TEST_F(TimedChangesTest, GroundBandsSlideAtTheirSpeedThroughTheAnimator) {
    auto* ground =
        World::Get().CreateObject("Ground")->AddComponent<Bontu::MainGame::GroundControl>();
    auto* bot = World::Get().CreateObject("Bot", ground->gameObject());
    auto* top = World::Get().CreateObject("Top", ground->gameObject());
    ground->groundBot = bot->AddComponent<Bontu::MainGame::BackGroundControl>();
    ground->groundTop = top->AddComponent<Bontu::MainGame::BackGroundControl>();
    Bontu::GameUI::GroundFix corridor{-2, 2.5f, 8, true};
    ground->UpdateGround(corridor, false);
    // 2 units at 10 per second: 0.2 s for the floor, 0.8 s for the ceiling.
    Run(0.1f);
    // Half of the floor's way. The tolerance of 0.2 covers one frame of travel, 10 / 60 or about
    // 0.17 units.
    EXPECT_NEAR(bot->transform().localPosition().y, -1, 0.2f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(bot->transform().localPosition().y, -2);
    // After 0.3 s the ceiling has covered only about 3 of its 8 units.
    EXPECT_LT(top->transform().localPosition().y, 8);
    Run(0.6f);
    EXPECT_FLOAT_EQ(top->transform().localPosition().y, 8);
    EXPECT_TRUE(top->activeSelf());
}

// This test has no fixture, so it resets the world and the configuration itself, at the end as
// well, to leave nothing for the tests after it.
TEST(LevelTemplates, RegistryAndLabelTemplatesResolve) {
    World::Get().Reset();
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    for (const char* path : {"Effects/CheckPointMarker", "Effects/EndGameEffect"})
        EXPECT_NE(Engine::Resources::LoadTemplate(path), nullptr) << path;
    auto label = Engine::Resources::LoadTemplate("Effects/AttemptLabel");
    ASSERT_NE(label, nullptr);
    // Set before Instantiate, because the label takes its number from here as it is created; no
    // frame runs before the text is read.
    GameConfig::attemp = 4;
    Engine::GameObject* obj = label->Instantiate();
    ASSERT_NE(obj, nullptr);
    auto* control = obj->GetComponent<Bontu::GameUI::AttemptControl>();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->attemptText);
    EXPECT_EQ(control->attemptText->text, "Attempt 4");
    control->SetUp(12);
    EXPECT_EQ(control->attemptText->text, "Attempt 12");
    GameConfig::ResetAll();
    World::Get().Reset();
}

}  // namespace
