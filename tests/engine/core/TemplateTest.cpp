/*
 * Tests templates, the JSON texts from which objects, their components and their children are
 * made. The fixture adds a temporary data folder to the world reset and points Resources at it, so
 * a file written as Things/Box.json is loaded as Things/Box. Tests of error messages parse a text
 * directly instead, without a file. Recorder serves as the component in most texts, because its
 * fields cover a text, a number and a reference, and its log shows which hooks ran.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

using namespace Engine;

// Two component types that share a short name, as the menu demo's and the game's do.
namespace TwinA {
class Twin : public Component {
    BR_COMPONENT(Twin, Component)
};
}  // namespace TwinA
namespace TwinB {
class Twin : public Component {
    BR_COMPONENT(Twin, Component)
};
}  // namespace TwinB
BR_REGISTER_COMPONENT(TwinA::Twin)
BR_REGISTER_COMPONENT(TwinB::Twin)
using CoreTest::Recorder;
using CoreTest::WorldTest;

namespace {
class TemplateTest : public WorldTest {
protected:
    void SetUp() override {
        // Overriding SetUp hides the one of the base, so it has to be called here for the world
        // and the log to start empty. TearDown does the same.
        WorldTest::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("br_tpl_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Resources::SetDataRoot(dir.string());
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        auto p = dir / rel;
        // The folders in a relative name such as Scenes/Empty.json must exist before the stream
        // can create the file.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // An empty result means that the text was accepted. T.json is only the name to be used in
    // messages; no such file is read.
    std::string ParseError(const std::string& text) {
        std::string err;
        auto t = Template::Parse(text, "T.json", &err);
        return t ? "" : err;
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(TemplateTest, InstantiateFillsFieldsAndResolvesReferences) {
    Write("Things/Box.json", R"({"name":"Box","tag":"trap","layer":"ground",
        "position":[1,2], "components":[{"type":"Recorder","label":"box","speed":2.5,"target":"Lid"}],
        "children":[{"name":"Lid","position":[0,1]}]})");
    auto t = Resources::LoadTemplate("Things/Box");
    ASSERT_TRUE(t);
    EXPECT_EQ(Resources::LoadTemplate("Things/Box"), t);  // cached
    GameObject* a = t->Instantiate();
    // Start is not among the entries: instantiating runs only the first two hooks.
    EXPECT_EQ(log(), (std::vector<std::string>{"box.Awake", "box.OnEnable"}));
    GameObject* b = t->Instantiate(Vec3{5, 5, 0});
    auto* ra = a->GetComponent<Recorder>();
    auto* rb = b->GetComponent<Recorder>();
    EXPECT_EQ(a->tag, "trap");
    EXPECT_FLOAT_EQ(ra->speed, 2.5f);
    // The text gives the target as a name, which must turn into a reference to the child of this
    // very copy.
    EXPECT_EQ(ra->target.get(), a->Find("Lid"));
    EXPECT_EQ(rb->target.get(), b->Find("Lid"));  // each copy points into itself
    // The lid sits 1 above its parent, and this copy was placed at y = 5, so its world position is
    // 6.
    EXPECT_FLOAT_EQ(b->Find("Lid")->transform().position().y, 6);
}

TEST_F(TemplateTest, NestedTemplatesWithOverrides) {
    Write("Spike.json",
          R"({"name":"Spike","components":[{"type":"Recorder","label":"spike","speed":1}],
        "children":[{"name":"Tip","components":[{"type":"Recorder","label":"tip"}]}]})");
    // A component entry of a type that the nested template already has changes the fields of that
    // component instead of adding a second one. The set block reaches children of the nested
    // template by name.
    Write("Map.json", R"({"name":"Map","children":[
        {"template":"Spike","position":[3,0]},
        {"template":"Spike","name":"Fast","position":[4,0],
         "components":[{"type":"Recorder","speed":9}],
         "set":{"Tip":{"components":[{"type":"Recorder","label":"sharp"}],"active":false}}}]})");
    auto t = Resources::LoadTemplate("Map");
    ASSERT_TRUE(t);
    GameObject* map = t->Instantiate();
    ASSERT_EQ(map->childCount(), 2);
    EXPECT_EQ(map->GetChild(0)->name, "Spike");
    EXPECT_FLOAT_EQ(map->GetChild(0)->GetComponent<Recorder>()->speed, 1);
    // The override renames the object, so it is found as Fast while its sibling keeps the name
    // Spike.
    GameObject* fast = map->Find("Fast");
    ASSERT_TRUE(fast);
    EXPECT_FLOAT_EQ(fast->GetComponent<Recorder>()->speed, 9);
    EXPECT_EQ(fast->GetComponent<Recorder>()->label, "spike");  // untouched fields kept
    EXPECT_EQ(fast->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(fast->Find("Tip")->GetComponent<Recorder>()->label, "sharp");
    EXPECT_FALSE(fast->Find("Tip")->activeSelf());
    EXPECT_FLOAT_EQ(fast->transform().position().x, 4);
}

TEST_F(TemplateTest, BadTemplatesNameTheFileAndPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Places are written as paths from the root of the text with list positions counted from 0, so
    // /components/0/speed is the speed of the first component.
    const Case cases[] = {
        {"{not json", "T.json: invalid JSON"},
        {R"({"components":[{"type":"Nope"}]})", "/components/0/type: unknown component type"},
        {R"({"components":[{"type":"Recorder","sped":1}]})", "/components/0/sped: unknown field"},
        {R"({"components":[{"type":"Recorder","speed":"fast"}]})",
         "/components/0/speed: expected a number"},
        {R"({"components":[{"type":"Recorder","target":"Missing"}]})",
         "/components/0/target: broken reference"},
        {R"({"children":[{"template":"Absent"}]})", "/children/0/template: cannot load template"},
        {R"({"layer":"nowhere"})", "/layer: unknown layer"},
        {R"({"position":[1]})", "/position: expected"},
        {R"({"children":[{"nmae":"x"}]})", "/children/0/nmae: unknown key"},
    };
    for (auto& c : cases) {
        std::string err = ParseError(c.text);
        // The expected text may stand anywhere, because the message starts with the file name,
        // which the next check requires at position 0.
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.text << " -> " << err;
        EXPECT_EQ(err.rfind("T.json", 0), 0u) << err;
    }
}

TEST_F(TemplateTest, TypesAreNamedInFullOrByAShortNameNoOtherTypeHas) {
    // Unique short names and full names both work.
    EXPECT_EQ(ParseError(R"({"components":[{"type":"Recorder"},{"type":"CoreTest::Recorder"}]})"),
              "");
    auto a = Template::Parse(R"({"components":[{"type":"TwinA::Twin"}]})", "T.json", nullptr);
    ASSERT_TRUE(a);
    // A type reports its full name, which is what tells the two twins apart.
    EXPECT_EQ(a->roots().at(0).components.at(0)->Type().name, "TwinA::Twin");
    // A shared short name is refused, naming both types.
    std::string err = ParseError(R"({"components":[{"type":"Twin"}]})");
    EXPECT_NE(err.find("/components/0/type"), std::string::npos) << err;
    EXPECT_NE(err.find("ambiguous"), std::string::npos) << err;
    EXPECT_NE(err.find("TwinA::Twin"), std::string::npos) << err;
    EXPECT_NE(err.find("TwinB::Twin"), std::string::npos) << err;
}

TEST_F(TemplateTest, SelfIncludingTemplateIsRejected) {
    Write("Loop.json", R"({"children":[{"template":"Loop"}]})");
    // Loading Loop needs Loop itself, which would go on without end if the loader did not notice
    // it. The result is null, as for other templates that cannot be loaded.
    EXPECT_EQ(Resources::LoadTemplate("Loop"), nullptr);
}

TEST_F(TemplateTest, ResourcePathsCannotLeaveTheDataFolder) {
    EXPECT_FALSE(Resources::ReadFile("../etc/passwd"));
    EXPECT_FALSE(Resources::ReadFile("/etc/passwd"));
    // This path leaves the folder only when followed to its end: one step down and two up end one
    // level above the root.
    EXPECT_EQ(Resources::LoadTemplate("a/../../b"), nullptr);
}

TEST_F(TemplateTest, LiveCopyPointsIntoItself) {
    Write("Box.json", R"({"name":"Box","components":[{"type":"Recorder","target":"Lid"}],
        "children":[{"name":"Lid"}]})");
    GameObject* a = Resources::LoadTemplate("Box")->Instantiate();
    // This copies a live object instead of a template. Its target already points at the lid of the
    // first object and has to be moved to the lid of the copy.
    GameObject* copy = Engine::Instantiate(a);
    EXPECT_EQ(copy->GetComponent<Recorder>()->target.get(), copy->Find("Lid"));
}

// Seeded mutations of a valid template must never crash the parser.
TEST_F(TemplateTest, MutatedTemplatesNeverCrash) {
    const std::string base = R"({"name":"Box","tag":"trap","layer":"ground","position":[1,2,0],
        "components":[{"type":"Recorder","label":"x","speed":2.5,"target":"Lid"}],
        "children":[{"name":"Lid","position":[0,1]},{"template":"Box2","set":{"A":{"active":false}}}]})";
    Write("Box2.json", R"({"name":"B","children":[{"name":"A"}]})");
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps on overflow, which is well defined, so the fixed seed gives the
    // same sequence of texts on each run.
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const char alphabet[] = "{}[]\",:0123456789.-eE truefalsnul\\x";
    // The switch is global, so it has to be turned on again after the loop.
    Log::SetEnabled(false);
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string s = base;
        int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            size_t at = next() % s.size();
            switch (next() % 3) {
                case 0:
                    // Taking one off the size leaves out the terminating zero of the array, so
                    // only the listed characters are used.
                    s[at] = alphabet[next() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    // This removes one to eight characters; erase stops at the end of the string
                    // when fewer are left.
                    s.erase(at, 1 + next() % 8);
                    break;
                default:
                    s.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]);
            }
            // An empty string would make the next edit divide by zero when it takes the remainder
            // by the size.
            if (s.empty()) s.push_back('{');
        }
        std::string err;
        if (auto t = Template::Parse(s, "fuzz.json", &err)) {
            ++parsed;
            // A mutated text that still parses must also survive being turned into objects. They
            // stay in the world until the reset in TearDown.
            t->Instantiate();
        }
    }
    Log::SetEnabled(true);
    // If no text had parsed, the loop would never have tried Instantiate.
    EXPECT_GT(parsed, 0);
}

TEST_F(TemplateTest, FixedStepsStartAfreshWithEachScene) {
    Write("Scenes/Empty.json", R"({"objects":[]})");
    auto* o = world().CreateObject("Keep");
    o->AddComponent<Recorder>();
    // The object has to outlive the scene change, or there would be no recorder left to count its
    // fixed steps.
    world().DontDestroyOnLoad(o);
    world().Frame(0.013);  // 0.013 s towards the first fixed step
    ASSERT_TRUE(world().LoadSceneNow("Empty"));
    world().Frame(0.010);  // without the fresh start this would reach 0.02
    EXPECT_EQ(std::count(log().begin(), log().end(), "Keep.FixedUpdate"), 0);
    // The two frames since the load make 0.020 s together, which is exactly one fixed step.
    world().Frame(0.010);
    EXPECT_EQ(std::count(log().begin(), log().end(), "Keep.FixedUpdate"), 1);
}
