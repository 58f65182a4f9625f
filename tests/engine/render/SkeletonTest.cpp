/*
 * Poses and draws small skeletons, checking them by pixels, by draw submissions and by bone and
 * slot values. SkeletonTest writes one skeleton file into the fixture's folder and points a
 * component at it; drawing tests then add a camera and run World frames, while the animation test
 * drives the state by hand with Update and then Apply. The SkeletonDataTest cases need no
 * platform: they load the project's own cube skeleton or parse bad texts directly.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/SkeletonAnimation.h"

using namespace Engine;

namespace {

// Two slots on a white mask: "Color 1" (1 x 1) in front of a larger "Glow" (3 x 3);
// skin "b" moves "Color 1" one unit right.
const char* kSkeleton = R"({"atlas":"Atlases/test",
  "bones":[{"name":"root"},{"name":"body","parent":"root"}],
  "slots":[{"name":"Glow","bone":"body","attachment":"glow"},
           {"name":"Color 1","bone":"body","color":[1,1,1,1],"attachment":"c1"}],
  "skins":{"a":{"Glow":{"glow":{"region":"white","width":3,"height":3}},"Color 1":{"c1":{"region":"white"}}},
           "b":{"Color 1":{"c1":{"region":"white","x":3}}},
           "broken":{"Color 1":{"c1":{"region":"missing_region"}}}},
  "animations":{"squash":{"bones":{"body":{"scale":[[0,1,1],[1,2,2]]}}},
                "fade":{"slots":{"Glow":{"color":[[0,1,1,1,1],[1,1,1,1,0]]}}}}})";

class SkeletonTest : public RenderFixture {
protected:
    SkeletonAnimation* Make(const std::string& skin) {
        // The file has to be on disk before the component is asked for its skeleton. Changes to
        // the component's fields belong after this call.
        Write("Skeletons/test.json", kSkeleton);
        auto* o = World::Get().CreateObject("Body");
        auto* s = o->AddComponent<SkeletonAnimation>();
        s->skeletonData = Asset<SkeletonData>("Skeletons/test");
        s->initialSkinName = skin;
        s->animationName = "";
        return s;
    }
    // Turns world units into a pixel for MakeCamera's view: the origin is the centre (80, 45), a
    // unit is 9 pixels and y points up. So (1.2, 0) gives 80 + 10.8, cut to pixel 90 in row 45.
    static std::pair<int, int> Px(float x, float y) {
        return {static_cast<int>(80 + x * 9), static_cast<int>(45 - y * 9)};
    }
};

TEST_F(SkeletonTest, SkinsAndSlotColoursPaintTheSlots) {
    MakeCamera();
    auto* s = Make("a");
    ASSERT_NE(s->skeleton(), nullptr);
    EXPECT_TRUE(s->SetSlotColor("Glow", {0, 0, 1, 1}));
    EXPECT_TRUE(s->SetSlotColor("Color 1", {1, 0, 0, 1}));
    // The skeleton has no slot of this name, so the call returns false.
    EXPECT_FALSE(s->SetSlotColor("Color 2", {0, 1, 0, 1}));  // skipped
    auto shot = Frame();
    auto [cx, cy] = Px(0, 0);
    // At x = 1.2 the point is outside the front square, which ends at 0.5, but inside Glow, which
    // ends at 1.5, so it shows Glow's colour alone.
    auto [gx, gy] = Px(1.2f, 0);
    EXPECT_TRUE(Near(shot.At(cx, cy), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(shot.At(gx, gy), {0, 0, 1, 1}));
    // Skin "b" moves Color 1 away; it has no Glow, so the default skin's does not apply.
    EXPECT_TRUE(s->SetSkin("b"));
    EXPECT_EQ(s->skeleton()->skinName(), "b");
    // A skin that doesn't exist is refused and the current one stays.
    EXPECT_FALSE(s->SetSkin("no_such_skin"));
    EXPECT_EQ(s->skeleton()->skinName(), "b");
    auto moved = Frame();
    // Skin "b" puts the square's centre at x = 3, which is pixel 107. The old centre shows the
    // black background, as neither slot covers it now.
    auto [mx, my] = Px(3, 0);
    EXPECT_TRUE(Near(moved.At(cx, cy), {0, 0, 0, 1}));
    EXPECT_TRUE(Near(moved.At(mx, my), {1, 0, 0, 1}));
}

TEST_F(SkeletonTest, AlphaMeshSwitchAndMissingPiecesDrawNothing) {
    MakeCamera();
    auto* s = Make("a");
    s->SetAlpha(0);
    // A frame has to run after each change, so that the submissions counted next belong to the new
    // state.
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Draw::Prepare().submissions, 1);  // background only
    s->SetAlpha(1);
    s->SetMeshRendererEnabled(false);
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Draw::Prepare().submissions, 1);
    s->SetMeshRendererEnabled(true);
    // Choosing the skin succeeds although its region can't be found; the gap only shows as nothing
    // being drawn.
    EXPECT_TRUE(s->SetSkin("broken"));
    World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Draw::Prepare().submissions, 1);  // its one region is missing: drawn as nothing
    auto* none = World::Get().CreateObject("Nothing")->AddComponent<SkeletonAnimation>();
    none->skeletonData = Asset<SkeletonData>("Skeletons/no_such_skeleton");
    EXPECT_EQ(none->skeleton(), nullptr);
    EXPECT_FALSE(none->SetAnimation(0, "animation", true));
    // There is nothing to compare here: the frame just has to finish with a component that has no
    // skeleton.
    World::Get().Frame(1.0 / 60);
}

TEST_F(SkeletonTest, AnimationsPoseBonesAndSlotsOnTrackZero) {
    auto* s = Make("a");
    EXPECT_FALSE(s->SetAnimation(0, "no_such_animation", true));
    // The animation exists, but a track other than 0 is refused.
    EXPECT_FALSE(s->SetAnimation(1, "squash", true));
    ASSERT_TRUE(s->SetAnimation(0, "squash", false));
    // Update only moves the time; Apply writes the pose into the skeleton, so both must come
    // before a read. At 0.5 s the scale is halfway between its keys 1 and 2, which gives 1.5.
    s->state().Update(0.5f);
    s->state().Apply(*s->skeleton());
    EXPECT_NEAR(s->skeleton()->bones()[1].a, 1.5f, 1e-4f);
    // The time is now 1.5 s, past the end at 1 s. Without looping the animation is complete and
    // holds its last key, 2.
    s->state().Update(1.0f);
    EXPECT_TRUE(s->state().GetCurrent()->IsComplete());
    s->state().Apply(*s->skeleton());
    EXPECT_NEAR(s->skeleton()->bones()[1].a, 2.0f, 1e-4f);
    // Animated slot colours multiply the colour set by code, which survives.
    s->SetSlotColor("Glow", {0, 0, 1, 1});
    ASSERT_TRUE(s->SetAnimation(0, "fade", true));
    // This one loops, so 1.5 s wraps to 0.5 s and the alpha is halfway from 1 to 0.
    s->state().Update(1.5f);
    s->state().Apply(*s->skeleton());
    auto* glow = s->skeleton()->FindSlot("Glow");
    EXPECT_NEAR(glow->animColor.a, 0.5f, 1e-4f);
    EXPECT_EQ(glow->color, (Color{0, 0, 1, 1}));
}

TEST_F(SkeletonTest, CopiesPoseTheirOwnSkeletonAndFollowTheirData) {
    auto* s = Make("b");
    ASSERT_NE(s->skeleton(), nullptr);
    SkeletonAnimation copy(*s);  // what instantiating a template does
    EXPECT_EQ(copy.initialSkinName, "b");
    ASSERT_NE(copy.skeleton(), nullptr);
    // A shared skeleton would let one object's pose or skin show on the other, so the copy must
    // have its own, with the same skin.
    EXPECT_NE(copy.skeleton(), s->skeleton());
    EXPECT_EQ(copy.skeleton()->skinName(), "b");
    // Pointing the component at missing data leaves no skeleton behind.
    copy.skeletonData = Asset<SkeletonData>("Skeletons/no_such_skeleton");
    EXPECT_EQ(copy.skeleton(), nullptr);
    EXPECT_NE(s->skeleton(), nullptr);
}

TEST(SkeletonDataTest, TheCubeSkeletonHasItsSlotsSkinsAndAnimations) {
    // Uses the project's data folder, found relative to the test data folder, in place of a
    // temporary one.
    Resources::SetDataRoot(std::string(BR_TEST_DATA_DIR) + "/../../data/files");
    auto cube = SkeletonData::Load("Skeletons/cube");
    ASSERT_NE(cube, nullptr);
    for (const char* slot : {"Glow", "Color 1", "Color 2"})
        EXPECT_GE(cube->FindSlot(slot), 0) << slot;
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(cube->FindSkin("cube_" + std::to_string(n)), nullptr) << n;
    EXPECT_NE(cube->FindAnimation("animation"), nullptr);
    EXPECT_NE(cube->FindAnimation("jump"), nullptr);
}

TEST(SkeletonDataTest, BadSkeletonsNameTheFileAndPlace) {
    // The place is the path to the faulty value. In the last case a rotate key has a time but no
    // angle, so the path ends in that key's index, 0.
    struct Bad {
        const char* text;
        const char* place;
    } cases[] = {
        {"[", "/"},
        {R"({"bones":[]})", "/bones"},
        {R"({"bones":[{"name":"a","parent":"b"}]})", "/bones/0/parent"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"x"}]})", "/slots/0/bone"},
        {R"({"bones":[{"name":"a"}],"skins":{"k":{"nope":{}}}})", "/skins/k/nope"},
        {R"({"bones":[{"name":"a"}],"animations":{"m":{"bones":{"a":{"rotate":[[0]]}}}}})",
         "/animations/m/bones/a/rotate/0"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "Skeletons/bad.json", &error), nullptr) << c.text;
        // The text must hold the file name directly followed by the place; the wording after it is
        // free to change.
        EXPECT_NE(error.find("Skeletons/bad.json: " + std::string(c.place)), std::string::npos)
            << error;
    }
}

}  // namespace
