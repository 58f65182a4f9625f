// Damaged render data files load as an error or a value and never bring the game down.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/fixtures/Mutate.h"

using namespace Engine;

namespace {

// The damaged copies are written into Atlases, beside the test.png that "image" names. The pivot
// and border are here so that damage reaches those fields as well.
const char* kAtlas =
    R"({"image":"test.png","regions":{"white":{"x":0,"y":0,"w":8,"h":8,"ppu":8,"pivot":[0.5,0.5]},)"
    R"("half":{"x":8,"y":0,"w":8,"h":8,"ppu":8,"border":[1,1,1,1]}}})";

// The skin "a" and the animation "go" are the names the skeleton test asks for. Parent bones, slot
// colours, sized attachments and keys for scale, rotation and colour are all present, so that
// damage can land in each.
const char* kSkeleton = R"({"atlas":"Atlases/test",
  "bones":[{"name":"root"},{"name":"body","parent":"root","x":1,"rotation":30}],
  "slots":[{"name":"Glow","bone":"body","attachment":"glow"},
           {"name":"C","bone":"body","color":[1,1,1,1],"attachment":"c1"}],
  "skins":{"a":{"Glow":{"glow":{"region":"white","width":3,"height":3}},"C":{"c1":{"region":"half"}}}},
  "animations":{"go":{"bones":{"body":{"scale":[[0,1,1],[1,2,2]],"rotate":[[0,0],[1,90]]}},
                      "slots":{"Glow":{"color":[[0,1,1,1,1],[1,1,1,1,0]]}}}}})";

// Has a transition on a trigger, one on an integer threshold and one on exit time. The parameter
// names, and the "Child" that one curve's path names, must match what the controller test sets up.
const char* kController = R"({
  "parameters":[{"name":"go","type":"trigger"},{"name":"n","type":"int"},{"name":"f","type":"float"}],
  "defaultState":"Idle",
  "states":[
    {"name":"Idle","clip":{"length":1,"loop":true,
       "curves":[{"path":"","property":"SpriteRenderer.color.a","keys":[[0,0],[1,1]]}]},
     "transitions":[{"to":"In","conditions":[{"param":"go","mode":"if"}]},
                    {"to":"Two","conditions":[{"param":"n","mode":"equals","threshold":2}]}]},
    {"name":"In","clip":{"length":0.5,
       "curves":[{"path":"Child","property":"localPosition.x","keys":[[0,0],[0.5,4]]}]},
     "transitions":[{"to":"Two","hasExitTime":true,"exitTime":1}]},
    {"name":"Two","clip":{"length":0.25}}]})";

// The additive blend is what the material test looks for to tell that a copy was read.
const char* kMaterial =
    R"({"color":[1,0.5,0.25,1],"colors":{"_Glow":[0,1,0,0.5]},"blend":"additive"})";

// Shares one loop among the damage tests. The copies go through real files and the loaders that
// take a name, not through Parse.
class RenderFuzzTest : public RenderFixture {
protected:
    // Writes `iterations` damaged copies of `base` under unique names (the loaders keep
    // what they read) and hands each name to `use`; counts the loads that gave a value.
    int Run(const std::string& folder, const std::string& base, int iterations,
            const std::function<bool(const std::string&)>& use) {
        Fixture::Mutator mutate(Fixture::kJsonAlphabet);
        // Damaged files are expected to be reported by the thousand, so the log is off for the
        // loop. Leaving the function before it is turned on again would silence the tests that
        // follow.
        Log::SetEnabled(false);
        int loaded = 0;
        for (int i = 0; i < iterations; ++i) {
            std::string name = folder + "/f" + std::to_string(i);
            Write(name + ".json", mutate(base));
            if (use(name)) ++loaded;
            // Clears the objects the callback created, so the next copy starts in an empty World.
            // The callback must not keep pointers to them.
            World::Get().Reset();
        }
        Log::SetEnabled(true);
        return loaded;
    }
};

TEST_F(RenderFuzzTest, DamagedAtlasesNeverCrash) {
    int loaded = Run("Atlases", kAtlas, 2000, [](const std::string& name) {
        auto frames = SpriteFrame::LoadAtlas(name);
        auto white = SpriteFrame::Load(name + "/white");
        // A copy counts when either way of loading gives something, the whole atlas or its one
        // region.
        return !frames.empty() || white != nullptr;
    });
    // Not crashing would prove little if all copies were rejected; at least one has to get
    // through. The other damage tests check the same.
    EXPECT_GT(loaded, 0);
}

TEST_F(RenderFuzzTest, DamagedSkeletonsNeverCrash) {
    MakeCamera();
    int loaded = Run("Skeletons", kSkeleton, 1500, [](const std::string& name) {
        bool ok = SkeletonData::Load(name) != nullptr;
        // The component is set up even when the load failed, so the path with no skeleton data is
        // exercised too.
        auto* s = World::Get().CreateObject("Body")->AddComponent<SkeletonAnimation>();
        s->skeletonData = Asset<SkeletonData>(name);
        s->initialSkinName = std::string("a");
        s->animationName = std::string("go");
        // Three frames of 0.4 s ask for 1.2 s in all, while the last keys of "go" sit at 1 s.
        for (int f = 0; f < 3; ++f) World::Get().Frame(0.4);
        return ok;
    });
    EXPECT_GT(loaded, 0);
}

TEST_F(RenderFuzzTest, DamagedAnimatorControllersNeverCrash) {
    int loaded = Run("Animators", kController, 2000, [](const std::string& name) {
        auto c = AnimatorController::Load(name);
        // The object has a SpriteRenderer and a child called "Child" so that the curves in the
        // intact text have something to move.
        auto* o = World::Get().CreateObject("Curtain");
        World::Get().CreateObject("Child", o);
        o->AddComponent<SpriteRenderer>();
        auto* a = o->AddComponent<Animator>();
        a->controller = Asset<AnimatorController>(name);
        // The result is passed on even when it is null, and the calls below then run without a
        // controller.
        a->SetController(c);
        a->Evaluate(0.1f);
        // In the intact text the trigger opens the way from Idle to In, and n = 2 the way from
        // Idle to Two. In a damaged one the parameter may be gone or of another type, and the
        // setters have to cope.
        a->SetTrigger("go");
        a->SetInteger("n", 2);
        a->SetFloat("f", 1);
        // Four steps make 1.2 s, more than the 0.5 s clip of In, so its transition on exit time
        // can come due.
        for (int f = 0; f < 4; ++f) a->Evaluate(0.3f);
        return c != nullptr;
    });
    EXPECT_GT(loaded, 0);
}

TEST_F(RenderFuzzTest, DamagedMaterialsNeverCrash) {
    int loaded = Run("Materials", kMaterial, 3000, [](const std::string& name) {
        auto m = Material::Load(name);
        // A copy that loads with another blend mode is not counted, so a count above zero means
        // the blend field was really read at least once.
        return m != nullptr && m->blend == BlendMode::Additive;
    });
    EXPECT_GT(loaded, 0);
}

// A value of the wrong kind is reported with its place instead of stopping the game.
TEST_F(RenderFuzzTest, ValuesOfTheWrongKindAreReported) {
    const std::string bone = R"("bones":[{"name":"root"}])";
    // Each text holds one wrong value, and the whole message is compared, file name and place
    // included. A bone that is the number 7 is reported as lacking a name, not as being of the
    // wrong kind.
    const std::pair<std::string, std::string> skeletons[] = {
        {R"({"atlas":5,)" + bone + "}", "s.json: /atlas: must be text"},
        {R"({"bones":[7]})", "s.json: /bones/0/name: is missing"},
        {R"({"bones":[{"name":"root","parent":[]}]})", "s.json: /bones/0/parent: must be text"},
        {"{" + bone + R"(,"slots":[{"name":"s","bone":1}]})",
         "s.json: /slots/0/bone: must be text"},
        {"{" + bone + R"(,"slots":[{"name":"s","attachment":{}}]})",
         "s.json: /slots/0/attachment: must be text"},
        {"{" + bone + R"(,"slots":[{"name":"s"}],"skins":{"a":{"s":{"c":{"region":2}}}}})",
         "s.json: /skins/a/s/c/region: must be text"},
    };
    for (auto& [text, message] : skeletons) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(text, "s.json", &error), nullptr) << text;
        EXPECT_EQ(error, message) << text;
    }
    // The state object is left open here; each case below adds its fields and closes the brackets.
    const std::string state =
        R"({"parameters":[{"name":"p","type":"bool"}],"states":[{"name":"A",)";
    // Only the end of each message is given, so it is searched for instead of compared whole. The
    // number 1 does not pass for true.
    const std::pair<std::string, std::string> controllers[] = {
        {state + R"("clip":{"length":1,"loop":"yes"}}]})", "loop: must be true or false"},
        {state + R"("clip":{"curves":[{"property":"x","stepped":1,"keys":[[0,0]]}]}}]})",
         "stepped: must be true or false"},
        {state + R"("transitions":[{"to":"A","hasExitTime":1}]}]})",
         "hasExitTime: must be true or false"},
        {state + R"("transitions":[{"to":"A","conditions":[{"param":"p","mode":3}]}]}]})",
         "mode: must be text"},
    };
    for (auto& [text, message] : controllers) {
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(text, "c.json", &error), nullptr) << text;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

}  // namespace
