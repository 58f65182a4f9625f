/*
 * Drives simulated full-screen ads by stepping the world in 0.05 s frames and checks what the
 * player and the game under the ad notice. The fixture hands a `SimulatedAds` to the services,
 * loads and shows an interstitial, then reads its visibility, the closed and failed counts, and
 * how many Escape presses reached a component in the world. `Use` must come before `Show`, which
 * works through the pointer that `Use` stores.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Draw.h"
#include "engine/services/Services.h"
#include "engine/services/SimulatedAds.h"

using namespace Engine::Services;

namespace {

// Sees the frame's input after the services had their turn.
class EscapeWatcher : public Engine::Component {
    BR_COMPONENT(EscapeWatcher, Engine::Component)
public:
    int escapes = 0;
    void Update() override { escapes += Engine::Input::GetKeyDown(Engine::Input::Key::Escape); }
};
BR_REGISTER_COMPONENT(EscapeWatcher)

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Input::Reset();
        Engine::Input::Install();
        // This switch outlives the test, so TearDown turns drawing back on for the tests that
        // follow.
        Engine::Draw::SetEnabled(false);
        watcher = Engine::World::Get().CreateObject("W")->AddComponent<EscapeWatcher>();
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        Reset();
        Engine::Input::Reset();
        Engine::Draw::SetEnabled(true);
    }
    void Use(AdsFaults f, double autoClose) {
        auto p = std::make_unique<SimulatedAds>(f, autoClose);
        // Taken before the move, which leaves `p` empty; `ads` does not own the object.
        ads = p.get();
        Engine::Services::Use(std::move(p), nullptr);
    }
    void Run(double seconds) {
        // The 1e-9 slack keeps rounding in the summed `t` from adding a frame: Run(0.05) is
        // exactly one frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.05) Engine::World::Get().Frame(0.05);
    }
    // Loads and shows an interstitial; the events it raises are counted.
    std::shared_ptr<FullScreenAd> Show() {
        std::shared_ptr<FullScreenAd> ad;
        ads->Load(AdFormat::Interstitial, "unit",
                  [&](std::shared_ptr<FullScreenAd> a, const std::string&) { ad = a; });
        Run(1);
        EXPECT_TRUE(ad);
        // EXPECT_TRUE lets the function go on, so a failed load returns null here and is not
        // dereferenced.
        if (!ad) return ad;
        // Handlers go on before Show, so an event raised during the call is counted too.
        ad->onClosed = [this] { ++closed; };
        ad->onFailedToShow = [this](const std::string&) { ++failed; };
        ad->Show();
        return ad;
    }
    SimulatedAds* ads = nullptr;
    EscapeWatcher* watcher = nullptr;
    int closed = 0, failed = 0;
};

TEST_F(Overlay, EscapeClosesTheAdAndTheGameUnderItDoesNotSeeTheKey) {
    Use({}, 0);
    auto ad = Show();
    Run(10);
    EXPECT_TRUE(ads->visible().fullScreen);  // no closing by itself
    Engine::Input::InjectKey(Engine::Input::Key::Escape, true);
    Run(0.05);
    // Held for one frame, then let go, so the later press counts as a new one.
    Engine::Input::InjectKey(Engine::Input::Key::Escape, false);
    Run(0.2);
    EXPECT_FALSE(ads->visible().fullScreen);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(watcher->escapes, 0);
    EXPECT_FALSE(ad->CanShow());  // an ad shows once
    // With nothing on screen the key reaches the game again.
    Engine::Input::InjectKey(Engine::Input::Key::Escape, true);
    Run(0.05);
    EXPECT_EQ(watcher->escapes, 1);
}

TEST_F(Overlay, AnAdClosesByItselfWhenARunHasNoPlayer) {
    Use({}, 3);
    Show();
    // Time counts from the showing, not from the load: still up at 2.9 s, gone by 3.2 s with a
    // limit of 3 s.
    Run(2.9);
    EXPECT_TRUE(ads->visible().fullScreen);
    Run(0.3);
    EXPECT_FALSE(ads->visible().fullScreen);
    EXPECT_EQ(closed, 1);
}

TEST_F(Overlay, InjectedShowFailuresFailTheFirstShowsOnly) {
    AdsFaults f;
    // One failure is budgeted for the format that `Show` loads; the first show uses it up, so the
    // second ad appears and closes after its 1 s.
    f.format[1].showFailures = 1;
    Use(f, 1);
    Show();
    Run(0.2);
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(ads->visible().fullScreen);
    Show();
    EXPECT_TRUE(ads->visible().fullScreen);
    Run(2);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(closed, 1);
}

}  // namespace
