// The audio sync panel of the settings on the packaged main-menu scene: taps measured
// into an offset, the slider by hand, saving and cancelling.
#include <random>
#include <string>
#include <vector>

#include "GameUIFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameLoader.h"
#include "game/gameui/CalibrationControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/SettingControl.h"
#include "game/model/SettingData.h"

namespace {

using namespace GameUITestSupport;

class CalibrationTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        ASSERT_TRUE(Bontu::Config::GameLoader::LoadConfiguration());
        ASSERT_TRUE(World::Get().LoadSceneNow("MainMenu"));
        Frames(2);
        Click("qz_OptionBtn");
    }
    static void Click(const std::string& name, int frames = 40) {
        ASSERT_TRUE(Engine::UI::ClickByName(name)) << Engine::UI::ClickProblem(name);
        Frames(frames);
    }
    CalibrationControl* Open() {
        Click("calibrationBtn");
        auto all = World::Get().FindObjectsOfType<CalibrationControl>();
        return all.size() == 1 && all[0]->gameObject()->activeInHierarchy() ? all[0] : nullptr;
    }
    static int Saved() { return Bontu::Model::SettingData::Load().audioOffsetMs; }
    static std::string SettingsShows() {
        auto* s = World::Get().FindObjectOfType<SettingControl>();
        return s && s->audioOffsetText ? s->audioOffsetText->text : "";
    }
};

TEST_F(CalibrationTest, TapsAlongTheClickGiveTheOffsetSavedOnSave) {
    struct Case {
        const char* name;
        double offset, jitter;
        int strays;  // double taps and taps between beats
        int expectMs;
    };
    const Case cases[] = {{"steady", 0.080, 0, 0, 80},
                          {"jittery", 0.120, 0.020, 0, 120},
                          {"early", -0.045, 0.010, 0, -45},
                          {"with strays", 0.060, 0.010, 3, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* panel = Open();
        ASSERT_TRUE(panel);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> jitter(-c.jitter, c.jitter);
        const auto beats = panel->Beats();
        ASSERT_EQ(beats.size(), 16u);
        for (size_t i = 0; i < beats.size(); ++i) {
            panel->TapAt(beats[i] + c.offset + jitter(random));
            if (static_cast<int>(i) < c.strays) panel->TapAt(beats[i] + 0.27);
        }
        EXPECT_EQ(panel->taps(), 16 + c.strays);
        panel->Finish();
        ASSERT_TRUE(panel->measuredMs());
        EXPECT_NEAR(*panel->measuredMs(), c.expectMs, c.jitter * 1000 / 2 + 1);
        EXPECT_EQ(panel->pendingMs(), *panel->measuredMs());
        EXPECT_FLOAT_EQ(panel->offsetSlider->value, static_cast<float>(*panel->measuredMs()));
        EXPECT_NE(panel->resultText->text.find("Measured"), std::string::npos);
        // Taps after the round are not counted.
        panel->TapAt(beats.back() + 2);
        EXPECT_EQ(panel->taps(), 16 + c.strays);
        const int measured = *panel->measuredMs();
        Click("saveBtn");
        EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
        EXPECT_EQ(Saved(), measured);
        EXPECT_EQ(GameManager::Instance().settingData.audioOffsetMs, measured);
        EXPECT_EQ(SettingsShows(), CalibrationControl::SignedMs(measured));
    }
}

TEST_F(CalibrationTest, TooFewTapsMeasureNothingAndRetryStartsOver) {
    GameManager::Instance().settingData.SetAudioOffset(35);
    auto* panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->pendingMs(), 35);
    const auto beats = panel->Beats();
    // Three taps, and four that agree with nothing: no measure, the old offset stays.
    for (int i = 0; i < 3; ++i) panel->TapAt(beats[static_cast<size_t>(i)] + 0.05);
    panel->Finish();
    EXPECT_FALSE(panel->measuredMs());
    EXPECT_EQ(panel->pendingMs(), 35);
    EXPECT_NE(panel->resultText->text.find("Too few"), std::string::npos);
    Click("retryBtn");
    EXPECT_EQ(panel->taps(), 0);
    EXPECT_FALSE(panel->finished());
    // The round also ends by itself after the last click, measuring what it has.
    const std::vector<double> scattered = {0.1, 0.9, 2.45, 3.3};
    for (double t : scattered) panel->TapAt(t);
    Frames(static_cast<int>((beats.back() + 1) * 60) + 10);
    EXPECT_TRUE(panel->finished());
    EXPECT_EQ(panel->taps(), 4);
    Click("cancelBtn");
    EXPECT_EQ(Saved(), 35);
    EXPECT_EQ(SettingsShows(), "+35 ms");
}

TEST_F(CalibrationTest, KeysAndClicksOnTheTapAreaCountOncePerPress) {
    auto* panel = Open();
    ASSERT_TRUE(panel);
    Press(Key::Space);
    Frames(5);
    Press(Key::UpArrow);
    Frames(5);
    Click("tapBtn", 5);
    // A finger counts as it touches the tap area, once: letting go adds nothing.
    Engine::Rect area;
    ASSERT_TRUE(Engine::UI::ScreenRect(panel->tapBtn->gameObject(), area));
    const Engine::Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    Engine::Input::InjectPointerMove(centre);
    Engine::Input::InjectPointer(true, centre);
    Frames(1);
    EXPECT_EQ(panel->taps(), 4);
    Engine::Input::InjectPointer(false, centre);
    Frames(5);
    EXPECT_EQ(panel->taps(), 4);
    // With the keyboard focus shown on Cancel, Space is still only a tap.
    Engine::UINavigation::SetSelected(panel->cancelBtn.get(), true);
    Press(Key::Space);
    Frames(30);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->taps(), 5);
    // Up is the panel's tap key, not a focus move: the slider is where it was.
    EXPECT_FLOAT_EQ(panel->offsetSlider->value, 0);
    // After the round Up reaches the slider and Left / Right move it; Enter is Save.
    panel->Finish();
    Frames(1);
    Press(Key::UpArrow);  // shows the focus on Save
    Press(Key::UpArrow);
    EXPECT_EQ(Engine::UINavigation::Selected(), panel->offsetSlider.get());
    Press(Key::RightArrow);
    EXPECT_GT(panel->pendingMs(), 0);
    const int slid = panel->pendingMs();
    Press(Key::Return);
    Frames(30);
    EXPECT_EQ(Saved(), slid);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
    // Escape is Cancel.
    panel = Open();
    ASSERT_TRUE(panel);
    Press(Key::Escape);
    Frames(30);
    EXPECT_FALSE(panel->gameObject()->activeInHierarchy());
}

TEST_F(CalibrationTest, WithoutTheClickTrackThePanelSaysSoAndCountsNoTaps) {
    // An audio manager with nothing to fetch the clip from: the clip arrives empty.
    auto* audioObject = World::Get().CreateObject("Audio");
    auto* music =
        World::Get().CreateObject("Music", audioObject)->AddComponent<Engine::AudioSource>();
    auto* audio = audioObject->AddComponent<Bontu::Audio::AudioManager>();
    audio->audioBackground = music;
    GameConfig::audioManager = audio;
    auto* panel = Open();
    GameConfig::audioManager = nullptr;
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->finished());
    EXPECT_NE(panel->resultText->text.find("missing"), std::string::npos);
    Press(Key::Space);
    EXPECT_EQ(panel->taps(), 0);
}

TEST_F(CalibrationTest, TheSliderSetsTheOffsetByHandWithinHalfASecond) {
    auto* panel = Open();
    ASSERT_TRUE(panel);
    auto* slider = panel->offsetSlider.get();
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->minValue, -500);
    EXPECT_FLOAT_EQ(slider->maxValue, 500);
    const struct {
        float set;
        int kept;
    } cases[] = {{-120.4f, -120}, {9000, 500}, {-9000, -500}, {499.6f, 500}};
    for (const auto& c : cases) {
        slider->SetValue(c.set);
        EXPECT_EQ(panel->pendingMs(), c.kept) << c.set;
    }
    slider->SetValue(-120);
    EXPECT_EQ(panel->offsetText->text, "-120 ms");
    EXPECT_EQ(Saved(), 0);  // nothing saved before Save
    Click("saveBtn");
    EXPECT_EQ(Saved(), -120);
    // Reopened, the panel starts from the saved offset.
    panel = Open();
    ASSERT_TRUE(panel);
    EXPECT_FLOAT_EQ(panel->offsetSlider->value, -120);
}

}  // namespace
