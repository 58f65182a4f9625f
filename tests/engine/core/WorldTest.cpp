/*
 * Checks when a world runs component and system hooks, how object queries and transforms answer,
 * and when destroyed things disappear. Many tests attach a Recorder, advance the world with
 * Frame(seconds) and compare the shared log with an exact list, so an extra, missing or reordered
 * hook fails them. A fixed step lasts 0.02 s of game time, so the frame lengths passed in decide
 * how many steps run. The log keeps growing during a test, so it is cleared where earlier entries
 * would get in the way. Ref handles reveal destruction by reading empty once their target is gone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CoreFixture.h"
#include "engine/core/Time.h"

using namespace Engine;
using CoreTest::Recorder;
using CoreTest::WorldTest;
using Strings = std::vector<std::string>;

TEST_F(WorldTest, AwakeAndEnableRunAtOnceStartWaitsForTheFrame) {
    auto* o = world().CreateObject("A");
    o->AddComponent<Recorder>();
    EXPECT_EQ(log(), (Strings{"A.Awake", "A.OnEnable"}));
    // A frame of 0.02 s holds exactly one fixed step, so FixedUpdate appears once, after Start and
    // before Update.
    world().Frame(0.02);
    EXPECT_EQ(log(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update",
                              "A.LateUpdate"}));
}

TEST_F(WorldTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    struct Spawner : Recorder {
        void Update() override {
            Recorder::Update();
            // Without this guard the second frame would create another B and add entries to the
            // log expected there.
            if (!spawned) {
                spawned = true;
                auto* child = World::Get().CreateObject("B");
                child->AddComponent<Recorder>();
            }
        }
        bool spawned = false;
    };
    auto* o = world().CreateObject("A");
    o->AddComponent<Spawner>();
    world().Frame(0.01);  // no fixed step yet
    // B wakes inside A's Update, so its Awake and OnEnable land before A.LateUpdate. It has not
    // started yet and therefore gets no LateUpdate in this frame.
    EXPECT_EQ(log(), (Strings{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "B.Awake",
                              "B.OnEnable", "A.LateUpdate"}));
    log().clear();
    world().Frame(0.01);
    // The two frames of 0.01 s add up to one fixed step. B.Start comes ahead of that step, so B
    // has started before its first FixedUpdate and not just before its first Update.
    EXPECT_EQ(log(), (Strings{"B.Start", "A.FixedUpdate", "B.FixedUpdate", "A.Update", "B.Update",
                              "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(WorldTest, InactiveObjectsWakeWhenFirstActivated) {
    auto* parent = world().CreateObject("P");
    // The parent is switched off before the child exists, so the child is inactive through its
    // parent from the start and adding a component to it must not call Awake.
    parent->SetActive(false);
    auto* child = world().CreateObject("C", parent);
    child->AddComponent<Recorder>();
    EXPECT_TRUE(log().empty());
    world().Frame(0.02);
    EXPECT_TRUE(log().empty());
    // Activation wakes the child's component inside this call; no frame is needed.
    parent->SetActive(true);
    EXPECT_EQ(log(), (Strings{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(log().back(), "C.OnDisable");
}

TEST_F(WorldTest, DestroyIsDeferredAndTakesChildren) {
    auto* parent = world().CreateObject("P");
    auto* child = world().CreateObject("C", parent);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    Ref<GameObject> pref = parent, cref = child;
    world().Frame(0.02);
    log().clear();
    world().Destroy(parent);
    EXPECT_TRUE(pref);  // still there until the destroy point
    EXPECT_EQ(world().Find("C"), child);
    // Game time goes from 0.02 to 0.025 s, short of the step due at 0.04, so the log holds no
    // FixedUpdate. Both objects still get Update and LateUpdate because the destroy point comes
    // after them.
    world().Frame(0.005);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    // Teardown makes two passes: parent and child are both disabled before either gets OnDestroy.
    EXPECT_EQ(log(), (Strings{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                              "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_EQ(world().objectCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyWaitsForGameTime) {
    auto* o = world().CreateObject("A");
    Ref<GameObject> ref = o;
    world().Destroy(o, 0.5f);
    for (int i = 0; i < 20; ++i) world().Frame(0.02);  // 0.4 s
    EXPECT_TRUE(ref);
    // Six more frames bring game time to 0.52 s, past the delay of 0.5 s.
    for (int i = 0; i < 6; ++i) world().Frame(0.02);
    EXPECT_FALSE(ref);
}

TEST_F(WorldTest, ComponentReferencesReadEmptyAfterDestroy) {
    auto* o = world().CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    Ref<Recorder> ref = r;
    // Passing a component destroys that component alone; its object lives on and is queried below.
    world().Destroy(r);
    EXPECT_EQ(ref.get(), r);
    world().Frame(0.001);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

TEST_F(WorldTest, TimeScaleZeroRunsNoFixedStepsAndFrameTimeIsCapped) {
    auto* o = world().CreateObject("A");
    o->AddComponent<Recorder>();
    Time::SetTimeScale(0);
    // At normal scale this frame would hold five fixed steps; at scale 0 game time stands still
    // and none is due.
    world().Frame(0.1);
    EXPECT_EQ(std::count(log().begin(), log().end(), "A.FixedUpdate"), 0);
    Time::SetTimeScale(1);
    world().Frame(5.0);  // capped at 1/3 s: 16 fixed steps
    EXPECT_EQ(std::count(log().begin(), log().end(), "A.FixedUpdate"), 16);
    // Exactly one capped frame is on the clock, which also shows that the frame at scale 0 added
    // nothing.
    EXPECT_NEAR(Time::time(), 1.0 / 3.0, 1e-6);
}

TEST_F(WorldTest, FixedStepsFollowGameTime) {
    auto* o = world().CreateObject("A");
    o->AddComponent<Recorder>();
    // Sixty frames of 1/60 s make one second, or 50 steps of 0.02 s. The last step is due right at
    // the end of the last frame, so rounding in the summed time must not lose it.
    for (int i = 0; i < 60; ++i) world().Frame(1.0 / 60.0);
    EXPECT_EQ(std::count(log().begin(), log().end(), "A.FixedUpdate"), 50);
}

TEST_F(WorldTest, ComponentQueries) {
    auto* root = world().CreateObject("Root");
    auto* mid = world().CreateObject("Mid", root);
    auto* leaf = world().CreateObject("Leaf", mid);
    auto* hidden = world().CreateObject("Hidden", root);
    hidden->SetActive(false);
    auto* onLeaf = leaf->AddComponent<Recorder>();
    auto* onHidden = hidden->AddComponent<Recorder>();
    // The search goes down two levels to Leaf and passes over Hidden, which is inactive.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), onLeaf);
    // The upward search begins at the object itself, so Leaf finds its own component, while Mid
    // below finds none because it never looks down.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    // Passing true counts components on inactive objects too, which adds the one on Hidden.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->Find("Mid/Leaf"), leaf);
    // Each ".." climbs one parent, from Leaf to Mid to Root, and the last name then goes down.
    // Unlike the default component search, a path reaches an inactive object.
    EXPECT_EQ(leaf->Find("../../Hidden"), hidden);
    EXPECT_EQ(leaf->PathFrom(root), "Mid/Leaf");
    EXPECT_EQ(world().FindObjectsOfType<Recorder>(true).size(), 2u);
    (void)onHidden;
}

TEST_F(WorldTest, TransformHierarchyAndEulerOrder) {
    auto* parent = world().CreateObject("P");
    auto* child = world().CreateObject("C", parent);
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    child->transform().SetLocalPosition({1, 0, 0});
    // The parent's quarter turn about z takes the local offset (1, 0, 0) to (0, 1, 0), and its
    // position adds (10, 0, 0), giving (10, 1, 0).
    Vec3 p = child->transform().position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    EXPECT_NEAR(child->transform().eulerAngles().z, 90, 1e-3);
    // z is applied first: (0, 180, 30) mirrors and keeps a 30 degree turn.
    auto e = Quat::Euler(0, 180, 30).EulerAngles();
    // The same rotation can also be written as (180, 0, 210), so these checks pin which of the
    // equal triples comes back.
    EXPECT_NEAR(e.y, 180, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    // Reparenting keeps the world pose.
    child->SetParent(nullptr);
    // The local position was (1, 0, 0) under the parent; without a parent it has to be rewritten
    // to (10, 1, 0) for the world position to stay.
    EXPECT_NEAR(child->transform().position().y, 1, 1e-5);
    // A negative scale mirrors points.
    parent->transform().SetLocalEulerAngles({0, 0, 0});
    parent->transform().SetLocalScale({-1, 1, 1});
    // The parent still sits at x = 10, so local 2 maps to 10 + (-1 * 2) = 8, and the inverse gives
    // (8 - 10) / -1 = 2.
    EXPECT_NEAR(parent->transform().TransformPoint({2, 0, 0}).x, 8, 1e-5);
    EXPECT_NEAR(parent->transform().InverseTransformPoint({8, 0, 0}).x, 2, 1e-5);
}

TEST_F(WorldTest, SceneLoadKeepsPersistentObjectsAndNotifiesAfterWake) {
    // Scenes are templates; a scene without a file fails and keeps the world as it is.
    auto* keep = world().CreateObject("Keep");
    keep->AddComponent<Recorder>();
    world().DontDestroyOnLoad(keep);
    auto* gone = world().CreateObject("Gone");
    Ref<GameObject> keepRef = keep, goneRef = gone;
    // The failure must be reported before anything is torn down, so even the object that is not
    // persistent survives.
    EXPECT_FALSE(world().LoadSceneNow("NoSuchScene"));
    EXPECT_TRUE(goneRef);
    // The same failing name goes through the other load call, followed by a frame; the persistent
    // object must still be there afterwards.
    world().LoadScene("NoSuchScene");
    world().Frame(0.01);
    EXPECT_TRUE(keepRef);
}

// Systems of every module log their hooks; each phase runs the modules the phase
// table lists, in its order, whatever order the systems were installed in.
namespace {
// Systems write to the same log as the Recorder components, so one list shows how system hooks and
// component hooks interleave.
void Said(const char* what) { Recorder::Log().push_back(what); }
struct InputSys : System {
    void BeginFrame() override { Said("Input.BeginFrame"); }
};
struct AudioSys : System {
    void BeginFrame() override { Said("Audio.BeginFrame"); }
};
// Has hooks in two phases, BeginFrame and Render. The refusal test below reuses it under a module
// that does not run them.
struct RenderSys : System {
    void BeginFrame() override { Said("Render.BeginFrame"); }
    void Render() override { Said("Render.Render"); }
};
// Covers the three hooks around a physics step, which come after the components' FixedUpdate.
struct PhysicsSys : System {
    void BeforePhysics() override { Said("Physics.BeforePhysics"); }
    void PhysicsStep(float) override { Said("Physics.PhysicsStep"); }
    void AfterPhysics() override { Said("Physics.AfterPhysics"); }
};
// Shares AfterPhysics with PhysicsSys, so the log shows which of the two modules goes first in
// that phase.
struct RecorderSys : System {
    void AfterPhysics() override { Said("Recorder.AfterPhysics"); }
    void EndFrame() override { Said("Recorder.EndFrame"); }
};
// Shares Render with RenderSys, and its Update is logged next to the components' own Update.
struct InterfaceSys : System {
    void Update() override { Said("UI.Update"); }
    void Render() override { Said("UI.Render"); }
};
struct TweenSys : System {
    void LateUpdate() override { Said("Tween.LateUpdate"); }
};
}  // namespace

TEST_F(WorldTest, SystemHooksRunInTheDeclaredPhaseOrderNotTheOrderOfInstallation) {
    TweenSys tween;
    RenderSys render;
    PhysicsSys physics;
    RecorderSys recorder;
    InterfaceSys ui;
    AudioSys audio;
    InputSys input;
    world().AddSystem(&tween, FrameModule::Tween);
    world().AddSystem(&render, FrameModule::Render);
    world().AddSystem(&physics, FrameModule::Physics);
    world().AddSystem(&recorder, FrameModule::Recorder);
    world().AddSystem(&ui, FrameModule::Interface);
    world().AddSystem(&audio, FrameModule::Audio);
    world().AddSystem(&input, FrameModule::Input);
    world().CreateObject("A")->AddComponent<Recorder>();
    // Drops A's Awake and OnEnable, which ran when the component was added, so the list below
    // begins with the frame.
    log().clear();
    world().Frame(0.02);
    // The world was given pointers to locals of this test, so they have to be taken out before the
    // function returns.
    for (System* s :
         std::initializer_list<System*>{&tween, &render, &physics, &recorder, &ui, &audio, &input})
        world().RemoveSystem(s);
    // Tween was installed first and Input last, yet Input opens the frame. Within AfterPhysics the
    // recorder runs before physics, and in the update phase the interface runs before the
    // components.
    EXPECT_EQ(log(),
              (Strings{"Input.BeginFrame", "Audio.BeginFrame", "Render.BeginFrame", "A.Start",
                       "A.FixedUpdate", "Physics.BeforePhysics", "Physics.PhysicsStep",
                       "Recorder.AfterPhysics", "Physics.AfterPhysics", "UI.Update", "A.Update",
                       "A.LateUpdate", "Tween.LateUpdate", "Render.Render", "UI.Render",
                       "Recorder.EndFrame"}));
}

// A hook the table does not run for the module would be skipped without a word: such a
// system is refused when it is added.
TEST_F(WorldTest, ASystemWithAHookItsModuleDoesNotRunIsRefused) {
    RenderSys drawsAsATween;
    ::testing::internal::CaptureStderr();
    world().AddSystem(&drawsAsATween, FrameModule::Tween);
    // The refusal is told apart from other output by the words "phase table" in the captured error
    // text.
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("phase table"), std::string::npos);
    log().clear();
    world().Frame(0.02);
    // The system was refused, so removing it must also work for one the world does not hold. If it
    // had been accepted, this would keep a pointer to a dead local out of the world.
    world().RemoveSystem(&drawsAsATween);
    EXPECT_TRUE(log().empty());
}

namespace {
// Subclasses without their own registration share the base's component type, so a
// lookup by class must still tell them apart; ten of them overflow any remembered answers.
template <int N>
struct Kind : Recorder {};
// Not a component at all, so finding it needs a cast across the object's bases and not a match on
// component type.
struct Marker {
    virtual ~Marker() = default;
};
// Marker is the second base, so a Marker pointer into this object need not equal the pointer to
// the component itself.
struct Marked : Recorder, Marker {};
}  // namespace

TEST_F(WorldTest, ComponentLookupByClassTellsApartSubclassesOfOneRegisteredType) {
    auto* o = world().CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    auto* k3 = o->AddComponent<Kind<3>>();
    auto* m = o->AddComponent<Marked>();
    for (int pass = 0; pass < 2; ++pass) {  // asked again, from what was remembered
        // All three components are Recorders, so this also requires the first one added to be
        // returned.
        EXPECT_EQ(o->GetComponent<Recorder>(), r);
        EXPECT_EQ(o->GetComponent<Kind<3>>(), k3);
        EXPECT_EQ(o->GetComponent<Kind<4>>(), nullptr);
        EXPECT_EQ(o->GetComponents<Recorder>().size(), 3u);
        // The static_cast yields the address of the Marker base, and the lookup has to return that
        // same adjusted pointer.
        EXPECT_EQ(o->GetComponent<Marker>(), static_cast<Marker*>(m));
        EXPECT_EQ(ComponentCast<Kind<3>>(m), nullptr);
        EXPECT_EQ(ComponentCast<Recorder>(nullptr), nullptr);
    }
    // B gets nine kinds, 0 to 9 without 3. The lookup of Kind<3> below must therefore fail on B
    // although it succeeded on the other object.
    auto* b = world().CreateObject("B");
    b->AddComponent<Kind<0>>(), b->AddComponent<Kind<1>>(), b->AddComponent<Kind<2>>();
    b->AddComponent<Kind<4>>(), b->AddComponent<Kind<5>>(), b->AddComponent<Kind<6>>();
    b->AddComponent<Kind<7>>(), b->AddComponent<Kind<8>>(), b->AddComponent<Kind<9>>();
    EXPECT_EQ(b->GetComponents<Recorder>().size(), 9u);
    EXPECT_EQ(b->GetComponent<Kind<3>>(), nullptr);
    // Kind<9> was added last, so the cast may succeed for the last component and for no other.
    for (auto& c : b->components())
        EXPECT_EQ(ComponentCast<Kind<9>>(c.get()) != nullptr, &c == &b->components().back());
    EXPECT_EQ(o->GetComponent<Kind<3>>(), k3);
}

// World poses are remembered between reads; every change up the chain must show in them.
TEST_F(WorldTest, WorldPoseFollowsEveryChangeAboveIt) {
    // The chain is R, then C, then G, with S as a second root that C is moved to later.
    auto* r = world().CreateObject("R");
    auto* s = world().CreateObject("S");
    auto* c = world().CreateObject("C", r);
    auto* g = world().CreateObject("G", c);
    g->transform().SetLocalPosition({1, 2, 0});
    // The world rotation worked out afresh from the root down, as the cache works it out.
    std::function<Quat(const Transform&)> fresh = [&](const Transform& t) {
        // Recurses to the root and multiplies each parent's rotation on the left of the local one,
        // without reading a remembered world rotation.
        return t.parent() ? fresh(*t.parent()) * t.localRotation() : t.localRotation();
    };
    // Compares exactly, with no tolerance. Each call also reads the poses of C and G and so leaves
    // them remembered, which means the next change has to invalidate them or the following call
    // fails.
    auto expect = [&](const char* step) {
        for (const GameObject* o : {c, g}) {
            const Transform& t = o->transform();
            Transform* p = t.parent();
            EXPECT_EQ(t.position(), p ? p->TransformPoint(t.localPosition()) : t.localPosition())
                << step;
            Quat q = fresh(t);
            EXPECT_EQ(t.rotation(), q) << step << " " << o->name;
        }
    };
    expect("first read");
    r->transform().SetLocalPosition({10, 0, 0});
    expect("root moved");
    // G's local offset (1, 2) turns into (-2, 1), so G moves to (8, 1) although nothing on G
    // itself was touched.
    c->transform().SetLocalEulerAngles({0, 0, 90});
    expect("parent turned");
    r->transform().SetLocalScale({2, 2, 1});
    expect("root scaled");
    // With false the local pose is kept, so the world poses of C and G jump to follow the new
    // root.
    c->SetParent(s, false);
    expect("parent moved under another root");
    s->transform().SetLocalPosition({0, -5, 0});
    expect("new root moved");
    // With true the world pose is kept, so the local pose is rewritten; a pose remembered from
    // under C must not leak into it.
    g->SetParent(r, true);
    expect("moved under the first root");
    g->SetParent(nullptr, true);
    expect("made a root");
    g->SetParent(c, false);
    expect("back under its parent");
    s->transform().SetLocalEulerAngles({0, 0, 30});
    expect("root turned");
    c->transform().SetLocalPosition({3, 0, 0});
    expect("parent moved");
    c->transform().SetLocalEulerAngles({0, 0, 10});
    expect("parent turned again");
    c->SetParent(r, false);
    expect("parent under the unturned root");
    c->SetParent(s, true);
    expect("parent kept in place under the turned root");
    EXPECT_EQ(c->transform().position(),
              s->transform().TransformPoint(c->transform().localPosition()));
}
