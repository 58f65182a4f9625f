// The object triggers: a move trigger slides its object home from where it waits (and
// only for a character), the effect triggers switch the character's boost, face and the
// camera's background particles, a transition trigger switches the walls' mode, a
// rotating object turns per fixed step, and a synchronised animation without its
// reference plays from its own start.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/Face.h"
#include "game/maingame/level/AnimSync.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/EffectTrigger.h"
#include "game/maingame/level/MoveControl.h"
#include "game/maingame/level/RotationAnim.h"
#include "game/maingame/level/TransitionTrigger.h"
#include "game/maingame/level/WallControl.h"

namespace {

using Bontu::Config::CHARACTER;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using namespace Bontu::MainGame;
using Engine::Vec3;

// Calls the triggers' enter handlers directly, with either the character's collider or that of a
// plain floor, and then reads the state they change. The fixture builds a character with a face
// and a collider plus the separate floor, and Frames advances the world where an effect needs time
// or a component has to start first. World, events and configuration are global, so they are reset
// around each test; the camera rig's static instance is handled by the one test that sets it.
class ObjectTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        auto* c = Engine::World::Get().CreateObject("character");
        character = c->AddComponent<CharacterControlBase>();
        auto* face = Engine::World::Get().CreateObject("Face", c);
        face->AddComponent<Face>();
        body = c->AddComponent<Engine::BoxCollider2D>();
        // A solid collider that is no character: a moving floor band.
        floor = Engine::World::Get().CreateObject("Floor")->AddComponent<Engine::BoxCollider2D>();
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
    }
    // At the default 0.05 s a frame, 10 frames are half a second and 25 are 1.25 s, enough to
    // outlast a 1 s ease.
    static void Frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) Engine::World::Get().Frame(dt);
    }
    CharacterControlBase* character = nullptr;
    Engine::BoxCollider2D *body = nullptr, *floor = nullptr;
};

TEST_F(ObjectTriggersTest, AMoveTriggerSlidesItsObjectHomeForACharacterOnly) {
    auto* obj = Engine::World::Get().CreateObject("Moved");
    obj->transform().SetPosition({20, 3, 0});
    auto* moved = obj->AddComponent<ObjMove>();
    struct Case {
        MoveControl::DIRECTION axis;
        Vec3 waiting;
    } cases[] = {{MoveControl::DIRECTION::HORIZONTAL, {19, 3, 0}},
                 {MoveControl::DIRECTION::VERTICAL, {20, 2, 0}}};
    // One moved object serves both axes, while each case gets a trigger of its own. The waiting
    // place is one unit short of home on the chosen axis: 19 instead of 20 for x, or 2 instead of
    // 3 for y.
    for (const auto& c : cases) {
        auto* m = Engine::World::Get().CreateObject("Trigger")->AddComponent<MoveControl>();
        m->drection = c.axis;
        m->SetObject(moved);
        m->GenDefault();
        EXPECT_EQ(moved->moveControl.get(), m);
        m->SetPosition(false);
        EXPECT_EQ(obj->transform().position(), c.waiting);
        EXPECT_TRUE(m->waiting());
        m->OnTriggerEnter2D(*floor);
        // Waits longer than a whole ease, so a slide wrongly started by the floor would show as a
        // changed position.
        Frames(25);
        EXPECT_EQ(obj->transform().position(), c.waiting) << "the floor band fired it";
        m->OnTriggerEnter2D(*body);
        Frames(10);  // half of the 1 s ease
        // Halfway is x 19.5 for the horizontal case and y 2.5 for the vertical one. The tolerance
        // of 0.06 covers about one frame of travel at the slide's average speed.
        Vec3 half = (c.waiting + Vec3{20, 3, 0}) * 0.5f;
        EXPECT_NEAR(obj->transform().position().x, half.x, 0.06f);
        EXPECT_NEAR(obj->transform().position().y, half.y, 0.06f);
        // Entered again: a second ease towards the same home.
        m->OnTriggerEnter2D(*body);
        // The second entry comes in mid-slide, so this wait has to cover a full new ease of 1 s.
        Frames(25);
        EXPECT_NEAR(obj->transform().position().x, 20, 1e-4);
        EXPECT_NEAR(obj->transform().position().y, 3, 1e-4);
        EXPECT_FALSE(m->waiting());
        // The old trigger goes before the next case links a new one to the same object.
        Engine::World::Get().DestroyImmediate(m->gameObject());
    }
}

TEST_F(ObjectTriggersTest, EffectTriggersSwitchBoostFaceAndBackgroundParticles) {
    auto* rig = Engine::World::Get().CreateObject("CameraRig");
    auto* follow = rig->AddComponent<CameraFollow>();
    // The instance is set by hand because the effect trigger is fired without running a frame
    // first.
    CameraFollow::instance = follow;
    auto* bg = Engine::World::Get().CreateObject("BgEffect", rig);
    bg->SetActive(false);
    follow->bgEffect = bg;
    auto* trigger = Engine::World::Get().CreateObject("Effect")->AddComponent<EffectTrigger>();
    // The face's object is looked up once, before any step hides it, and the pointer is kept so
    // its active flag can be read in each state.
    auto* face = character->GetComponentInChildren<Face>(true)->gameObject();
    using E = EffectTrigger::EFFECT;
    // The steps run in order on the same character and rig, so each row lists the whole state left
    // by the rows before it plus its own change. HIDE, for example, turns only the face off: boost
    // and particles stay true from earlier steps.
    struct Step {
        E effect;
        CHARACTER mode;
        bool boost, faceShown, particles;
    } steps[] = {
        {E::ENABLE, CHARACTER::CUBE, true, true, false},
        {E::BG_EFFECT_ON, CHARACTER::CUBE, true, true, false},   // none for a cube
        {E::BG_EFFECT_ON, CHARACTER::ROBOT, true, true, false},  // nor a robot
        {E::BG_EFFECT_ON, CHARACTER::SHIP, true, true, true},
        {E::HIDE, CHARACTER::SHIP, true, false, true},
        {E::DISABLE, CHARACTER::SHIP, false, false, true},
        {E::SHOW, CHARACTER::SHIP, false, true, true},
        {E::BG_EFFECT_OFF, CHARACTER::SHIP, false, true, false},
        {static_cast<E>(17), CHARACTER::SHIP, false, true, false},  // unknown: nothing
    };
    for (const auto& s : steps) {
        character->characterType = s.mode;
        trigger->effectMode = s.effect;
        trigger->OnTriggerEnter2D(*floor);  // not a character: nothing
        trigger->OnTriggerEnter2D(*body);
        int e = static_cast<int>(s.effect);
        EXPECT_EQ(character->boost, s.boost) << e;
        EXPECT_EQ(face->activeSelf(), s.faceShown) << e;
        EXPECT_EQ(bg->activeSelf(), s.particles) << e;
    }
    // The instance is static and would otherwise still point at the rig after TearDown resets the
    // world.
    CameraFollow::instance = nullptr;
}

TEST_F(ObjectTriggersTest, ATransitionTriggerSwitchesTheModeWhenACharacterEnters) {
    // The test does not call the walls itself, but they have to exist: their event handler is what
    // carries the trigger's mode into GameConfig.
    auto* wall = Engine::World::Get().CreateObject("Walls")->AddComponent<WallControl>();
    Frames(1);  // the walls take their events when they start
    auto* t = Engine::World::Get().CreateObject("T")->AddComponent<TransitionTrigger>();
    t->mode = TRANSITION_MODE::MODE_6;
    t->OnTriggerEnter2D(*floor);
    // MODE_1 is the value left by the reset, so the floor changed nothing.
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_1);
    t->OnTriggerEnter2D(*body);
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_6);
    // 12 is outside the known modes. The mode is MODE_6 at this point, so ending at MODE_1 shows a
    // real fallback and not an ignored event.
    t->mode = static_cast<TRANSITION_MODE>(12);
    t->OnTriggerEnter2D(*body);
    EXPECT_EQ(GameConfig::wallCurrentMode, TRANSITION_MODE::MODE_1);
    (void)wall;
}

TEST_F(ObjectTriggersTest, ARotatingObjectTurnsClockwiseEachFixedStep) {
    auto* spin = Engine::World::Get().CreateObject("Spin")->AddComponent<RotationAnim>();
    Frames(1, 0.02);  // its start
    float before = spin->transform().eulerAngles().z;
    Frames(9, 0.02);
    // 5 degrees a step at 0.02 s: 250 degrees a second, clockwise.
    float turned = before - spin->transform().eulerAngles().z;
    // Euler angles wrap at 360. A turn from 0 to 315 gives 0 - 315 = -315, and adding 360 yields
    // the 45 degrees of nine steps.
    if (turned < 0) turned += 360;
    EXPECT_NEAR(turned, 45, 0.01f);
    float stopped = spin->transform().eulerAngles().z;
    spin->play = false;
    // Five more steps would add 25 degrees if play were ignored.
    Frames(5, 0.02);
    EXPECT_FLOAT_EQ(spin->transform().eulerAngles().z, stopped);
}

TEST_F(ObjectTriggersTest, ASynchronisedAnimationWithoutItsReferenceKeepsItsOwnStart) {
    auto* obj = Engine::World::Get().CreateObject("Copy");
    // The object stays inactive while its components are added and the wave is chosen, because the
    // lookup of the reference happens on activation and needs both in place.
    obj->SetActive(false);
    auto* anim = obj->AddComponent<Engine::Animator>();
    auto* sync = obj->AddComponent<AnimSync>();
    sync->wave = AnimSync::WAVE::Fire_02;
    obj->SetActive(true);  // no object "Fire_02" in the scene
    // The component still finds the animator on its own object; only the link to the reference
    // stays empty.
    EXPECT_EQ(sync->anim.get(), anim);
    EXPECT_FALSE(sync->animsync);
    EXPECT_STREQ(AnimSync::NameOf(AnimSync::WAVE::AnimWave_01), "AnimWave_01");
}

}  // namespace
