/*
 * Plays small JSON animation controllers through an Animator and checks the states reached, the
 * values written and the events called. The fixture builds one object with a child, a sprite, an
 * event receiver and the animator, and most tests step it by hand with Evaluate so that each step
 * has a known length. Others run whole world frames, where time scaling and destruction take part.
 * The remaining tests feed the parser broken text, or clips whose length or speed would make one
 * step cover a huge number of loops.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

namespace {

// A curtain-like receiver of animation events.
class FadeReceiver : public Component {
    BR_COMPONENT(FadeReceiver, Component)
public:
    // A running total: nothing sets it back, so later checks in a test count the earlier calls
    // too.
    int fadeEnds = 0;
    void OnFadeEnd() { ++fadeEnds; }
};

// Idle holds alpha at 0 until "fadeIn" fires or "coin" equals 2. In raises alpha from 0 to 1 and
// moves Child from x 0 to 4 in half a second, with its event on the last key, then leaves for Open
// at exit time 1, the clip's full length. Open has no curves, so it leaves the faded values alone,
// and it returns to Idle as long as "open" is false.
const char* kController = R"({
  "parameters":[{"name":"fadeIn","type":"trigger"},{"name":"coin","type":"int"},
                {"name":"open","type":"bool","default":false}],
  "defaultState":"Idle",
  "states":[
    {"name":"Idle","clip":{"length":1,"loop":true,
       "curves":[{"path":"","property":"SpriteRenderer.color.a","keys":[[0,0],[1,0]]}]},
     "transitions":[{"to":"In","conditions":[{"param":"fadeIn","mode":"if"}]},
                    {"to":"Coin2","conditions":[{"param":"coin","mode":"equals","threshold":2}]}]},
    {"name":"In","clip":{"length":0.5,
       "curves":[{"path":"","property":"SpriteRenderer.color.a","keys":[[0,0],[0.5,1]]},
                 {"path":"Child","property":"localPosition.x","keys":[[0,0],[0.5,4]]}],
       "events":[{"time":0.5,"function":"OnFadeEnd"}]},
     "transitions":[{"to":"Open","hasExitTime":true,"exitTime":1}]},
    {"name":"Open","clip":{"length":1,"loop":true},
     "transitions":[{"to":"Idle","conditions":[{"param":"open","mode":"ifNot"}]}]},
    {"name":"Coin2","clip":{"length":1}}
  ]})";

}  // namespace

// The clips give their event as the plain string "OnFadeEnd"; these registrations tie that string
// to the receiver's method.
BR_REGISTER_COMPONENT(FadeReceiver)
BR_ANIMATION_EVENT(FadeReceiver, OnFadeEnd)

namespace {

class AnimatorTest : public ::testing::Test {
protected:
    // The curves find their targets by path: the empty path is the animator's own object, which
    // needs the SpriteRenderer, and "Child" is the object created under it. A failed parse ends
    // SetUp, and GoogleTest then skips the test body, so no test runs on a null controller.
    void SetUp() override {
        World::Get().Reset();
        std::string error;
        controller = AnimatorController::Parse(kController, "test.json", &error);
        ASSERT_NE(controller, nullptr) << error;
        obj = World::Get().CreateObject("Curtain");
        World::Get().CreateObject("Child", obj);
        sprite = obj->AddComponent<SpriteRenderer>();
        receiver = obj->AddComponent<FadeReceiver>();
        anim = obj->AddComponent<Animator>();
        anim->SetController(controller);
    }
    void TearDown() override { World::Get().Reset(); }
    std::shared_ptr<AnimatorController> controller;
    GameObject* obj = nullptr;
    SpriteRenderer* sprite = nullptr;
    FadeReceiver* receiver = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerStartsTheFadeWhichAnimatesAndCallsItsEndOnce) {
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger("fadeIn");
    // This step only takes the transition; In starts at time 0, which the exact halves after the
    // next step depend on.
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("In"));
    // 0.25 s of a 0.5 s clip is halfway: alpha 0.5, child x 2 of 4, normalized time 0.5.
    anim->Evaluate(0.25f);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(obj->Find("Child")->transform().localPosition().x, 2.0f, 1e-4f);
    EXPECT_NEAR(anim->GetCurrentStateInfo().normalizedTime, 0.5f, 1e-4f);
    EXPECT_EQ(receiver->fadeEnds, 0);
    anim->Evaluate(0.3f);  // passes the end: the event, then the exit-time transition
    EXPECT_EQ(receiver->fadeEnds, 1);
    // The clock would stand at 0.55 s, past the last key, yet alpha ends on that key's value
    // instead of overshooting.
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-4f);
    EXPECT_TRUE(anim->IsInState("Open"));
    // The trigger was used up; "open" is false, so Open goes back to Idle and stays.
    anim->Evaluate(0.1f);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(receiver->fadeEnds, 1);
}

TEST_F(AnimatorTest, IntegerAndBoolParametersDriveTransitions) {
    // The condition is equality with 2, so 1 must leave Idle in place.
    anim->SetInteger("coin", 1);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    anim->SetInteger("coin", 2);
    EXPECT_EQ(anim->GetInteger("coin"), 2);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("Coin2"));
    anim->Play("Open");
    // Set before the next step, because Open goes back to Idle on the first step that finds "open"
    // false.
    anim->SetBool("open", true);
    anim->Evaluate(0.1f);
    EXPECT_TRUE(anim->IsInState("Open"));
    // Unknown names are reported and change nothing.
    anim->SetTrigger("nope");
    anim->Play("Nowhere");
    EXPECT_TRUE(anim->IsInState("Open"));
}

TEST_F(AnimatorTest, RunsInTheFrameAndOnUnscaledTimeWhenAsked) {
    anim->unscaledTime = true;
    anim->SetTrigger("fadeIn");
    // With the scale at 0 scaled time stands still, so the fade can finish only on unscaled time.
    // 40 frames of 1/60 s give about 0.67 s, enough for the transition and the 0.5 s clip.
    Time::SetTimeScale(0);
    for (int i = 0; i < 40; ++i) World::Get().Frame(1.0 / 60);
    // The scale is global and would carry over into later tests.
    Time::SetTimeScale(1);
    EXPECT_EQ(receiver->fadeEnds, 1);
}

TEST(AnimatorControllerTest, BadControllersNameTheFileAndPlace) {
    struct Bad {
        const char* text;
        const char* place;
    } cases[] = {
        {"{", "/"},
        {R"({"states":[]})", "/states"},
        {R"({"states":[{"name":"A","transitions":[{"to":"B"}]}]})", "/states/0/transitions/0/to"},
        {R"({"states":[{"name":"A","transitions":[{"to":"A","conditions":[{"param":"x"}]}]}]})",
         "/states/0/transitions/0/conditions/0/param"},
        {R"({"parameters":[{"name":"p","type":"colour"}],"states":[{"name":"A"}]})",
         "/parameters/0/type"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.text, "Animators/Bad.json", &error), nullptr)
            << c.text;
        // A substring match: the message must hold the file name, a colon and the start of the
        // place, such as "Animators/Bad.json: /states/0/transitions/0/to".
        EXPECT_NE(error.find("Animators/Bad.json: " + std::string(c.place)), std::string::npos)
            << error;
    }
}

TEST(AnimatorEventsTest, DestroySelfRemovesTheObjectAtTheDestroyPoint) {
    World::Get().Reset();
    std::string error;
    auto c = AnimatorController::Parse(
        R"({"states":[{"name":"Play","clip":{"length":0.2,"events":[{"time":0.2,"function":"DestroySelf"}]}}]})",
        "fx.json", &error);
    ASSERT_NE(c, nullptr) << error;
    auto* fx = World::Get().CreateObject("Effect");
    fx->AddComponent<Animator>()->SetController(c);
    // Taken while the object is alive; the raw pointer can't tell afterwards whether it was
    // destroyed.
    Ref<GameObject> ref(fx);
    for (int i = 0; i < 20; ++i) World::Get().Frame(1.0 / 60);
    EXPECT_FALSE(ref);
    World::Get().Reset();
}

// A looping clip far shorter than a frame (damaged data) must not stall the frame: a
// step fires the events of a bounded number of its loops.
TEST(AnimatorEventsTest, TinyLoopingClipFiresABoundedNumberOfEvents) {
    World::Get().Reset();
    std::string error;
    auto c = AnimatorController::Parse(
        R"({"states":[{"name":"Spin","clip":{"length":1e-9,"loop":true,"events":[{"time":0,"function":"OnFadeEnd"}]}}]})",
        "fx.json", &error);
    ASSERT_NE(c, nullptr) << error;
    auto* o = World::Get().CreateObject("Spinner");
    auto* receiver = o->AddComponent<FadeReceiver>();
    auto* anim = o->AddComponent<Animator>();
    anim->SetController(c);
    World::Get().Frame(0.1);
    // Half a second over a 1e-9 s clip is 5e8 loops, each with an event due.
    anim->Evaluate(0.5f);
    // The bound must not silence the clip altogether.
    EXPECT_GT(receiver->fadeEnds, 0);
    EXPECT_LE(receiver->fadeEnds, 1000);
    // So does a state speed that overflows the step.
    auto fast = AnimatorController::Parse(
        R"({"states":[{"name":"Spin","speed":3e38,"clip":{"length":1,"loop":true,"events":[{"time":0.5,"function":"OnFadeEnd"}]}}]})",
        "fx.json", &error);
    ASSERT_NE(fast, nullptr) << error;
    anim->SetController(fast);
    // 3e38 still fits in a float, but ten seconds at that speed is 3e39, beyond the float maximum
    // of about 3.4e38.
    anim->Evaluate(10);
    anim->Evaluate(10);
    EXPECT_LE(receiver->fadeEnds, 1000);
    World::Get().Reset();
}

}  // namespace
