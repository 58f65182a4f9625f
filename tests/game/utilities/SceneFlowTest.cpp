/*
 * Checks scene changes requested through the scene loader, with and without a curtain in the
 * world. Without one the action runs inside the request and the new scene is there after the next
 * frame. With one the request waits until the screen is covered; then the action runs in the old
 * scene, the new scene loads and the curtain opens again. The curtain in charge is a shared static
 * instance that survives loads, so each test of the fixture starts from a reset world with the
 * main menu loaded. The last test uses the shipped curtain template in place of the small scenes
 * written for the suite.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/utilities/ChangeScene.h"
#include "game/utilities/GameScenesLoader.h"

using namespace Bontu::Utilities;
using Engine::World;

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    // Opening a file for writing does not create its folder, so that is done first.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

class SceneFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run side by side out of each other's folder,
        // which is removed at the start and at the end.
        dir = std::filesystem::path(BR_BUILD_DIR) / "test-scratch" /
              ("scene-flow-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        // Each of these scenes holds a single object named after it, such as "MainMenuRoot", which
        // the reload test looks up.
        for (const char* s : {"MainMenu", "LevelSelect", "MainGame"})
            WriteText(dir / "Scenes" / (std::string(s) + ".json"),
                      std::string(R"({"objects":[{"name":")") + s + "Root\"}]}");
        WriteText(dir / "Scenes/WithCurtain.json",
                  R"({"objects":[{"name":"NewCurtain","components":[{"type":"CanvasGroup"},)"
                  R"({"type":"ChangeScene"}]}]})");
        WriteText(dir / "Scenes/CoveredStart.json",
                  R"({"objects":[{"name":"StartCurtain","components":[{"type":"CanvasGroup"},)"
                  R"({"type":"ChangeScene","startCovered":true}]}]})");
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir); }
    void SetUp() override {
        World::Get().Reset();
        Engine::Resources::SetDataRoot(dir.string());
        // The cache belongs to the process and could still hold resources loaded from another data
        // root.
        Engine::Resources::ClearCache();
        ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
    }
    void TearDown() override {
        World::Get().Reset();
        Engine::Time::SetTimeScale(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Frame(1.0 / 60);
    }
    // A curtain built like the template: canvas group, cover, loading text, flashes.
    static ChangeScene* MakeCurtain() {
        auto* obj = World::Get().CreateObject("Curtain");
        obj->AddComponent<Engine::CanvasGroup>();
        auto* loading = World::Get().CreateObject("Loading", obj);
        loading->SetActive(false);
        auto* black = World::Get().CreateObject("FadeNormal", obj);
        auto* blackImage = black->AddComponent<Engine::Image>();
        black->SetActive(false);
        auto* c = obj->AddComponent<ChangeScene>();
        // The parts are assigned after the component was added. Callers run a frame before they
        // request a change, so that the curtain's start comes first.
        c->txtLoading = loading;
        c->fadeNormal = blackImage;
        return c;
    }
    // Static because the suite's set-up runs without a test object, and the tests share the files
    // it writes.
    static inline std::filesystem::path dir;
};

TEST_F(SceneFlowTest, WithoutCurtainTheActionRunsAtOnceBeforeTheLoad) {
    ASSERT_EQ(ChangeScene::instance, nullptr);
    std::string sceneWhenRun;
    GameScenesLoader::LoadLevelSelect([&] { sceneWhenRun = World::Get().sceneName(); });
    EXPECT_EQ(sceneWhenRun, "MainMenu");  // synchronous, old scene still there
    Frames(1);
    EXPECT_EQ(World::Get().sceneName(), "LevelSelect");
    GameScenesLoader::LoadMainGame(nullptr);  // no action is fine
    Frames(1);
    EXPECT_EQ(World::Get().sceneName(), "MainGame");
}

TEST_F(SceneFlowTest, CurtainCoversRunsTheActionLoadsAndUncoversWhilePaused) {
    auto* curtain = MakeCurtain();
    Frames(1);                      // its start hooks the scene-loaded notification
    Engine::Time::SetTimeScale(0);  // a change from the pause panel
    int ran = 0;
    std::string sceneWhenRun;
    GameScenesLoader::LoadMainGame([&] {
        ++ran;
        sceneWhenRun = World::Get().sceneName();
    });
    EXPECT_EQ(ran, 0);
    // About 0.08 s at time scale 0. The curtain is partly closed by now, so its fade follows real
    // time and not game time.
    Frames(5);
    EXPECT_EQ(ran, 0);
    EXPECT_GT(curtain->coverage(), 0);
    EXPECT_LT(curtain->coverage(), 1);
    EXPECT_EQ(World::Get().sceneName(), "MainMenu");
    // About 0.6 s since the request, long enough to close, run the action, load and begin to open,
    // but not to open fully.
    Frames(30);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(sceneWhenRun, "MainMenu");
    EXPECT_EQ(World::Get().sceneName(), "MainGame");
    EXPECT_EQ(ChangeScene::instance, curtain);  // it survived the load
    // The loading text is for the covered screen: the new scene shows through without it.
    EXPECT_LT(curtain->coverage(), 1);
    EXPECT_FALSE(curtain->txtLoading->activeSelf());
    Frames(30);
    EXPECT_EQ(curtain->coverage(), 0);
    EXPECT_FALSE(curtain->txtLoading->activeSelf());
    EXPECT_EQ(ran, 1);
}

TEST_F(SceneFlowTest, OnlyTheLastRequestBeforeTheCoverIsCarriedOut) {
    MakeCurtain();
    Frames(1);
    int first = 0, second = 0;
    GameScenesLoader::LoadLevelSelect([&] { ++first; });
    // Only 0.05 s, so the curtain is still closing when the second request comes. That request
    // replaces both the scene and the action: the first action is dropped, not postponed.
    Frames(3);
    GameScenesLoader::LoadMainGame([&] { ++second; });
    Frames(40);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(World::Get().sceneName(), "MainGame");
}

TEST_F(SceneFlowTest, AStartUpCurtainCoversFromTheStartAndHandsOverAtOnce) {
    ASSERT_TRUE(World::Get().LoadSceneNow("CoveredStart"));
    ASSERT_TRUE(ChangeScene::instance);
    // Checked before any frame has run, so a curtain marked as covered at the start never shows
    // the scene behind it first.
    EXPECT_FLOAT_EQ(ChangeScene::instance->coverage(), 1);
    Frames(1);
    GameScenesLoader::LoadMainMenu(nullptr);
    Frames(2);  // no fade-in to wait for
    EXPECT_EQ(World::Get().sceneName(), "MainMenu");
}

// The reloaded scene has the same name and the same objects as before, so a name check alone would
// prove nothing. The test counts the loads and watches the old object go away.
TEST_F(SceneFlowTest, ResetSceneReloadsTheActiveScene) {
    MakeCurtain();
    Frames(1);
    int loads = 0;
    std::string loaded;
    int h = World::Get().AddSceneLoadedHandler([&](const std::string& s) {
        ++loads;
        loaded = s;
    });
    // This reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    Engine::Ref<Engine::GameObject> before(World::Get().Find("MainMenuRoot"));
    ASSERT_TRUE(before);
    GameScenesLoader::ResetScene(nullptr);
    Frames(40);
    // The handler refers to local variables of this test, while the world lives on after it, so it
    // has to be removed.
    World::Get().RemoveSceneLoadedHandler(h);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(loaded, "MainMenu");
    EXPECT_FALSE(before);  // the old copy is gone and a fresh one stands
    EXPECT_NE(World::Get().Find("MainMenuRoot"), nullptr);
}

TEST_F(SceneFlowTest, CurtainOfANewSceneReplacesTheCarriedOne) {
    auto* old = MakeCurtain();
    Frames(1);
    old->ChangeLevel("WithCurtain", nullptr);
    Frames(40);
    EXPECT_EQ(World::Get().sceneName(), "WithCurtain");
    ASSERT_NE(ChangeScene::instance, nullptr);
    // The old curtain is destroyed by now. Its address may be compared, but the pointer must not
    // be followed.
    EXPECT_NE(ChangeScene::instance, old);
    EXPECT_EQ(ChangeScene::instance->gameObject()->name, "NewCurtain");
    EXPECT_EQ(World::Get().Find("Curtain"), nullptr);
    Frames(40);  // the replacement uncovers what the old one covered
    EXPECT_EQ(ChangeScene::instance->coverage(), 0);
}

// The quick fade goes to black and back without changing the scene. Its action runs once, at full
// black, and the black image is switched off at the end.
TEST_F(SceneFlowTest, QuickFadeBlinksOnRealTimeAndRunsItsActionWhenBlack) {
    auto* curtain = MakeCurtain();
    Frames(1);
    Engine::Time::SetTimeScale(0);
    int ran = 0;
    // A value no fade can produce, so an action that did not run cannot pass for one.
    float alphaWhenRun = -1;
    curtain->Fade([&] {
        ++ran;
        alphaWhenRun = curtain->fadeNormal->color.a;
    });
    EXPECT_TRUE(curtain->fadeNormal->gameObject()->activeSelf());
    // The three looks are at about 0.1 s, still darkening, 0.27 s, the action done, and 0.6 s, all
    // over.
    Frames(6);
    EXPECT_EQ(ran, 0);
    Frames(10);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(alphaWhenRun, 1);
    Frames(20);
    EXPECT_FALSE(curtain->fadeNormal->gameObject()->activeSelf());
    EXPECT_EQ(World::Get().sceneName(), "MainMenu");
}

}  // namespace

namespace {

// Runs outside the fixture, so it resets the world and sets the data root by itself. The cache is
// cleared at the end to keep the shipped resources out of later tests.
TEST(CurtainTemplateTest, ShippedCurtainWiresItsPartsAndStartsOpen) {
    World::Get().Reset();
    Engine::Resources::SetDataRoot(std::string(BR_TEST_DATA_DIR) + "/../../data/files");
    auto t = Engine::Resources::LoadTemplate("Curtain/ChangeScene");
    ASSERT_NE(t, nullptr);
    auto* obj = t->Instantiate(nullptr);
    ASSERT_NE(obj, nullptr);
    auto* c = obj->GetComponent<ChangeScene>();
    ASSERT_NE(c, nullptr);
    // No frame has run yet, so the curtain has to register itself while the template is being
    // instantiated.
    EXPECT_EQ(ChangeScene::instance, c);
    EXPECT_TRUE(c->fadeChangeScene && c->fadeNormal && c->fadeWhiteNormal && c->txtLoading);
    EXPECT_EQ(c->coverage(), 0);
    EXPECT_FALSE(c->txtLoading->activeSelf());
    World::Get().Reset();
    Engine::Resources::ClearCache();
}

}  // namespace
