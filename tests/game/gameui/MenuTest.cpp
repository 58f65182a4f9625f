// The home screen and its panels, the rating prompt, the pressed-button feedback and the
// menu demo, on the packaged main-menu scene.
#include <string>
#include <vector>

#include "GameUIFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameLoader.h"
#include "game/gameui/AchievementControl.h"
#include "game/gameui/ItemAchievementControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/OptionInfomationItem.h"
#include "game/gameui/OptionItemControl.h"
#include "game/gameui/RatePopUpUI.h"
#include "game/gameui/RatePopupManager.h"
#include "game/gameui/ScrollingTexture.h"
#include "game/gameui/SettingControl.h"
#include "game/gameui/TutorialControl.h"
#include "game/gameui/UIClickable.h"
#include "game/mainmenu/Character.h"
#include "game/services/FireBaseManager.h"
#include "game/utilities/LinkOpener.h"

namespace {

using namespace GameUITestSupport;
using Bontu::Model::AchievementData;
using Bontu::Model::AchievementFacts;
using Bontu::Utilities::LinkOpener;

class MenuTest : public GameUITest {
protected:
    // The base setup comes first, since it resets the configuration that is loaded here. A fatal
    // assertion in setup keeps the test body from running, so tests can rely on the loaded data.
    void SetUp() override {
        GameUITest::SetUp();
        // A static counter that the base setup does not reset; without this line, visits would
        // carry over from the test before.
        RatePopupManager::countOpenSceenShowPopupRateInGameWithoutServices = 0;
        ASSERT_TRUE(Bontu::Config::GameLoader::LoadConfiguration());
        auto& gm = GameManager::Instance();
        // Replaces the fixture's single retry option with the packaged list, which has two
        // entries.
        gm.settingData.options = GameConfig::gameDataConfig->options;
        gm.achievementData.achievements = GameConfig::achievementData->achievements;
        gm.gameData.starData = {
            {0, "Total Jumps", 0}, {1, "Total Attempts", 0}, {2, "Secret Coins", 0}};
        // The asset registry with the achievement icons.
        auto registry = Engine::Resources::LoadTemplate("CharacterModel");
        ASSERT_TRUE(registry);
        registry->Instantiate();
    }
    // Two frames let the menu's components start before a test uses them. Gives null when the
    // scene has no active menu.
    MainMenuControl* OpenMenu() {
        EXPECT_TRUE(World::Get().LoadSceneNow("MainMenu"));
        Frames(2);
        auto menus = World::Get().FindObjectsOfType<MainMenuControl>();
        return menus.empty() ? nullptr : menus.front();
    }
    template <class T>
    static T* Find(bool inactive = true) {
        // Panels stay inactive until they are opened, so by default the search includes inactive
        // objects. Only the first match is returned.
        auto all = World::Get().FindObjectsOfType<T>(inactive);
        return all.empty() ? nullptr : all.front();
    }
    // The default wait of 40 frames, two thirds of a second, leaves time for panels to open or
    // close. A failed assertion leaves only this helper; the calling test goes on.
    static void Click(const std::string& name, int frames = 40) {
        ASSERT_TRUE(Engine::UI::ClickByName(name)) << Engine::UI::ClickProblem(name);
        Frames(frames);
    }
};

TEST_F(MenuTest, HomeVisitsShowTheRatingPromptAtTheThresholds) {
    namespace Settings = Engine::Settings;
    auto* manager = World::Get().CreateObject("Rate")->AddComponent<RatePopupManager>();
    // Run 1: the first visit is never counted; counted visits 1 and 2 show nothing, the
    // third shows the prompt and marks the first showing; then every fifth.
    std::vector<bool> shown;
    // (The component's own first enabling was this run's first visit.)
    for (int visit = 0; visit < 10; ++visit) shown.push_back(manager->CountVisit());
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, false, false, true, false,
                                        false}));
    EXPECT_EQ(Settings::GetInt(RatePopupManager::FirstOpenKey), 1);
    // The count starts again at each showing: the third call resets it, the eighth does so again,
    // and the last two calls bring it to 2.
    EXPECT_EQ(Settings::GetInt(RatePopupManager::HomeVisitCountKey), 2);
    // A regular threshold below the first one, from remote configuration, shows there and
    // leaves FirstOpen unset; the services' own per-run flag holds back the first visit.
    Settings::SetInt(RatePopupManager::FirstOpenKey, 0);
    // Both keys go back to 0, so the second part starts as if no visit had been counted.
    Settings::SetInt(RatePopupManager::HomeVisitCountKey, 0);
    auto* services = World::Get().CreateObject("Services")->AddComponent<FireBaseManager>();
    ASSERT_EQ(FireBaseManager::instance, services);
    // With a threshold of 2, the first call only raises the per-run counter to 1, the second
    // counts one visit and the third reaches 2 and shows. The first-time threshold of three is
    // never reached, so FirstOpen stays 0.
    services->countOpenSceenShowPopupRate = 2;
    EXPECT_FALSE(manager->CountVisit());
    EXPECT_EQ(services->GetCountOpenSceenShowPopupRateInGame(), 1);
    EXPECT_FALSE(manager->CountVisit());
    EXPECT_TRUE(manager->CountVisit());
    EXPECT_EQ(Settings::GetInt(RatePopupManager::FirstOpenKey), 0);
    // Once sent to the store, never again.
    Settings::SetInt(RatePopupManager::HasShownRatePopupKey, 1);
    // Six visits would pass the threshold of 2 more than once, so it is the stored key that holds
    // the prompt back.
    for (int visit = 0; visit < 6; ++visit) EXPECT_FALSE(manager->CountVisit());
}

TEST_F(MenuTest, OnlyTheFifthStarSendsToTheStoreAndASecondTapIsIgnored) {
    OpenMenu();
    auto* popup = Find<RatePopUpUI>();
    ASSERT_TRUE(popup);
    popup->Show();
    Frames(1);
    // Waits a single frame, so the popup is still open for the second tap.
    Click("star4", 1);
    Click("star5", 12);  // ignored: the first tap decides
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    // Still 0: four stars close the popup without a visit to the store, and the fifth star tapped
    // after them changed nothing.
    EXPECT_EQ(Engine::Settings::GetInt(RatePopUpUI::HasShownRatePopupKey), 0);
    // Showing the popup again must also lift the block on further taps, or the fifth star would be
    // ignored here too.
    popup->Show();
    Frames(1);
    Click("star5", 12);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(Engine::Settings::GetInt(RatePopUpUI::HasShownRatePopupKey), 1);
}

TEST_F(MenuTest, VolumesReachTheAudioSourcesAtOnceAndAreSaved) {
    auto* audioObject = World::Get().CreateObject("Audio");
    auto* music =
        World::Get().CreateObject("Music", audioObject)->AddComponent<Engine::AudioSource>();
    auto* fx = World::Get().CreateObject("Fx", audioObject)->AddComponent<Engine::AudioSource>();
    auto* audio = audioObject->AddComponent<Bontu::Audio::AudioManager>();
    audio->audioBackground = music;
    audio->audioEffect = fx;
    // Opening the menu loads a scene, which would otherwise remove these objects and leave the
    // pointers below dangling.
    World::Get().DontDestroyOnLoad(audioObject);
    GameConfig::audioManager = audio;
    OpenMenu();
    Click("qz_OptionBtn");
    auto* settings = Find<SettingControl>();
    ASSERT_TRUE(settings && settings->music && settings->sfx);
    EXPECT_FLOAT_EQ(settings->music->value, GameManager::Instance().settingData.music);
    settings->music->SetValue(0.3f);
    settings->sfx->SetValue(0.6f);
    // No frame has run since the sliders moved, so the change reaches the sources within SetValue
    // itself.
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    EXPECT_FLOAT_EQ(fx->volume, 0.6f);
    auto saved = Bontu::Model::SettingData::Load();
    EXPECT_FLOAT_EQ(saved.music, 0.3f);
    EXPECT_FLOAT_EQ(saved.sfx, 0.6f);
    // The manager is destroyed with the world in teardown, so the global pointer to it is cleared
    // first.
    GameConfig::audioManager = nullptr;
}

TEST_F(MenuTest, SavedVolumesOutOfRangeAreClampedAndUnknownOptionsKept) {
    auto& setting = GameManager::Instance().settingData;
    // Both values lie outside 0 to 1 and must come back from the save as the nearest end: 7 as 1,
    // -2 as 0.
    setting.music = 7;
    setting.sfx = -2;
    Bontu::Model::Option odd;
    odd.name = "Old_Option";
    odd.on = true;
    setting.options.push_back(odd);
    setting.Save();
    auto loaded = Bontu::Model::SettingData::Load();
    EXPECT_FLOAT_EQ(loaded.music, 1);
    EXPECT_FLOAT_EQ(loaded.sfx, 0);
    // The two packaged options plus the one the configuration does not know. An option missing
    // from the configuration must keep its place and its state through a save.
    ASSERT_EQ(loaded.options.size(), 3u);
    EXPECT_EQ(loaded.options[2].name, "Old_Option");
    EXPECT_TRUE(loaded.GetOptionValue("Old_Option"));
    EXPECT_TRUE(loaded.GetOptionValue(GameConfig::autoRetry));
}

TEST_F(MenuTest, OptionRowsToggleAndSaveAndRebuildFromTheSave) {
    OpenMenu();
    Click("qz_OptionBtn");
    Click("optionBtn");
    auto rows = World::Get().FindObjectsOfType<OptionItemControl>();
    // One row for each packaged option, in the order of the configuration, so row 0 is the retry
    // option.
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0]->gameObject()->name, GameConfig::autoRetry);
    EXPECT_TRUE(rows[0]->infoBtn->gameObject()->activeSelf());
    rows[0]->optionToggle->SetIsOn(false);
    // Read back from the settings right after the toggle: a row saves by itself, without waiting
    // for the panel to close.
    EXPECT_FALSE(Bontu::Model::SettingData::Load().GetOptionValue(GameConfig::autoRetry));
    // The information popup shows the option's text.
    rows[0]->OnClickInfo();
    Frames(30);
    auto popups = World::Get().FindObjectsOfType<Bontu::game::OptionInfomationItem>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->infoText->text, GameConfig::gameDataConfig->options[0].info);
    // Full size after half a second: the opening animation has run to its end.
    EXPECT_FLOAT_EQ(popups[0]->transform().localScale().x, 1);
    Click("okBtn");
    EXPECT_TRUE(World::Get().FindObjectsOfType<Bontu::game::OptionInfomationItem>().empty());
    // Closed and opened again: rows from the saved state.
    Click("closeBtn");
    Click("optionBtn");
    // Looked up again, because the rows are rebuilt on opening and the earlier pointers may no
    // longer be valid.
    rows = World::Get().FindObjectsOfType<OptionItemControl>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0]->optionToggle->isOn);
    // The second row was not touched and must not have changed along with the first.
    EXPECT_TRUE(rows[1]->optionToggle->isOn);
}

TEST(AchievementRules, ProgressFromTheSavedDataAtItsBoundaries) {
    // Builds a rule with just the fields that the calculation reads. The level list is used by the
    // "levels" goal only.
    auto rule = [](const char* goal, int target, std::vector<int> levels = {}) {
        Bontu::Model::Achievement a;
        a.goal = goal;
        a.target = target;
        a.levels = std::move(levels);
        return a;
    };
    // Three levels, of which 0 and 2 are finished in normal mode and none in practice. The numbers
    // sit on or just beside the targets below.
    AchievementFacts f;
    f.normalBest = {100, 99, 100};
    f.practiceBest = {0, 99, 0};
    f.jumps = 99;
    f.attempts = 1000;
    f.coins = 30;
    struct Case {
        Bontu::Model::Achievement rule;
        int expected;
    };
    // Percentages are cut, so 100 appears only when the target is reached: 1000 of 1001 attempts
    // is 99.9 and gives 99, and 30 of 63 coins is 47.6 and gives 47. With two levels listed and
    // one finished the result is 50. A level outside the list, an empty list, an unknown goal and
    // a target of 0 all give 0, so the target must be checked before dividing by it.
    const Case cases[] = {
        {rule("levels", 0, {0}), 100},   {rule("levels", 0, {1}), 0},
        {rule("levels", 0, {0, 1}), 50}, {rule("levels", 0, {5}), 0},
        {rule("levels", 0, {}), 0},      {rule("jumps", 100), 99},
        {rule("jumps", 99), 100},        {rule("attempts", 1000), 100},
        {rule("attempts", 1001), 99},    {rule("coins", 30), 100},
        {rule("coins", 63), 47},         {rule("practice", 0), 0},
        {rule("paint", 0), 0},           {rule("nonsense", 5), 0},
        {rule("jumps", 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AchievementData::Progress(c.rule, f), c.expected)
            << c.rule.goal << " " << c.rule.target;
    // One level finished in practice is enough for this goal, while the best of 99 gave 0 above:
    // there is no partial progress.
    f.practiceBest[1] = 100;
    f.painted = true;
    EXPECT_EQ(AchievementData::Progress(rule("practice", 0), f), 100);
    EXPECT_EQ(AchievementData::Progress(rule("paint", 0), f), 100);
}

TEST_F(MenuTest, AchievementsPageByTenWithCaptionsAndArrowsAndReachedLooks) {
    auto& gm = GameManager::Instance();
    gm.levelData.leveldatas[0].normalMode = 100;  // "Warm Up" reached on entering the menu
    // The saved results are turned into progress on entering the menu, so the best result has to
    // be set before this.
    OpenMenu();
    ASSERT_EQ(gm.achievementData.achievements.size(), 30u);
    EXPECT_EQ(gm.achievementData.achievements[0].progress, 100);
    Click("qz_AchievementBtn");
    auto* panel = Find<AchievementControl>();
    ASSERT_TRUE(panel);
    // Thirty entries at ten to a page give three pages. The arrow that would lead past either end
    // is hidden.
    EXPECT_EQ(panel->infomationText->text, "1 To 10 Of 30");
    EXPECT_FALSE(panel->prePage->gameObject()->activeSelf());
    auto rows = World::Get().FindObjectsOfType<Bontu::GameUI::ItemAchievementControl>();
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_TRUE(rows[0]->completeIcon->activeSelf());
    EXPECT_FALSE(rows[0]->iconLock->activeSelf());
    EXPECT_FALSE(rows[1]->completeIcon->activeSelf());
    EXPECT_TRUE(rows[1]->iconLock->activeSelf());
    EXPECT_FALSE(rows[1]->progressText->gameObject()->activeSelf());
    EXPECT_TRUE(rows[0]->icon->enabled());
    // Two frames are enough, since turning a page needs no wait for an animation.
    Click("nextPage", 2);
    Click("nextPage", 2);
    // The first number is the page index times ten plus one: index 2 gives 21.
    EXPECT_EQ(panel->infomationText->text, "21 To 30 Of 30");
    EXPECT_FALSE(panel->nextPage->gameObject()->activeSelf());
    EXPECT_TRUE(panel->prePage->gameObject()->activeSelf());
    // Escape is the panel's back; opened again it starts on the first page.
    Press(Key::Escape);
    Frames(30);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    Click("qz_AchievementBtn");
    EXPECT_EQ(panel->infomationText->text, "1 To 10 Of 30");
}

TEST_F(MenuTest, TutorialPagesFromFirstToLastAndNextOnTheLastCloses) {
    OpenMenu();
    Click("qz_OptionBtn");
    Click("tutotialBtn");
    auto* tutorial = Find<TutorialControl>();
    ASSERT_TRUE(tutorial);
    const int pages = tutorial->PageCount();
    // The page count follows the configuration, so adding a tutorial text does not break the test.
    ASSERT_EQ(pages, static_cast<int>(GameConfig::tutorialDataConfig->tutorials.size()));
    EXPECT_EQ(tutorial->currentPage, 0);
    EXPECT_FALSE(tutorial->prevBtn->gameObject()->activeSelf());
    tutorial->OnClickPrevious();  // nothing before the first page
    EXPECT_EQ(tutorial->currentPage, 0);
    // One press fewer than there are pages leads from the first page to the last.
    for (int i = 1; i < pages; ++i) Press(Key::RightArrow);
    EXPECT_EQ(tutorial->currentPage, pages - 1);
    EXPECT_EQ(tutorial->description->text, GameConfig::tutorialDataConfig->tutorials.back());
    EXPECT_TRUE(tutorial->icon->enabled());
    Press(Key::LeftArrow);
    EXPECT_EQ(tutorial->currentPage, pages - 2);
    Press(Key::RightArrow);
    // The press before this one only returned to the last page, so it is this one that closes the
    // panel.
    Press(Key::RightArrow);  // next on the last page closes
    Frames(30);
    EXPECT_FALSE(tutorial->gameObject()->activeSelf());
}

TEST_F(MenuTest, PressedButtonsGrowAndComeBackOnReleaseOrWhenTheFingerSlidesOff) {
    OpenMenu();
    auto* button = World::Get().Find("qz_OptionBtn");
    ASSERT_TRUE(button);
    auto* clickable = button->GetComponent<UIClickable>();
    ASSERT_TRUE(clickable);
    // Taken before the first press, as the later sizes are measured against it. The button need
    // not rest at a scale of 1.
    const Engine::Vec3 rest = button->transform().localScale();
    Engine::Rect r;
    ASSERT_TRUE(Engine::UI::ScreenRect(button, r));
    // The pointer works in screen pixels, so the middle is worked out from the button's rectangle
    // on screen.
    const Engine::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Press and release over the button: grows, then back to rest in one frame.
    Engine::Input::InjectPointerMove(centre);
    Engine::Input::InjectPointer(true, centre);
    Frames(30);
    // Half a second is enough for the growth to settle at a quarter above the resting size.
    EXPECT_NEAR(button->transform().localScale().x, rest.x * 1.25f, 1e-3);
    Engine::Input::InjectPointer(false, centre);
    Frames(1);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, rest.x);
    Frames(40);  // the settings panel it opened
    // The release counted as a click and opened the settings, which must be closed before the
    // button can be pressed again.
    Click("closeBtn");
    // Press, then slide off while held: eases back; sliding on again does not regrow.
    Engine::Input::InjectPointerMove(centre);
    Engine::Input::InjectPointer(true, centre);
    Frames(10);
    // Ten frames may fall in the middle of the growth, so only a lower limit is checked.
    EXPECT_GT(button->transform().localScale().x, rest.x * 1.05f);
    // A point near the corner of the screen, away from the button, with the pointer still held
    // down.
    Engine::Input::InjectPointerMove({2, 2});
    Frames(30);
    EXPECT_NEAR(button->transform().localScale().x, rest.x, 1e-3);
    Engine::Input::InjectPointerMove(centre);
    Frames(10);
    // The pointer is back over the button and still held, but only a new press may start the
    // growth.
    EXPECT_NEAR(button->transform().localScale().x, rest.x, 1e-3);
    Engine::Input::InjectPointer(false, centre);
    Frames(1);
    // Disabled in the middle of growing: exactly at rest.
    Engine::Input::InjectPointer(true, centre);
    Frames(5);
    // Released away from the button, so that it does not count as a click.
    Engine::Input::InjectPointer(false, {2, 2});
    clickable->SetEnabled(false);
    // No frame runs after the disabling, so the size must be put back at once and not by an
    // animation.
    EXPECT_FLOAT_EQ(button->transform().localScale().x, rest.x);
    // No animation is left that could change the scale later on.
    EXPECT_FALSE(clickable->currentEaseId());
}

TEST_F(MenuTest, TheDemoCharacterRunsJumpsAndComesBackWithoutTouchingTheSave) {
    const auto before = Engine::Settings::WritesCompleted();
    // Pending writes are finished first, so that the text taken here is a fair base for the
    // comparison at the end.
    Engine::Settings::Flush();
    const std::string savedBefore = Engine::Settings::GetString("GAME_DATA");
    GameConfig::jumpCount = 0;
    OpenMenu();
    auto* first = Find<Bontu::MainMenu::Character>(false);
    ASSERT_TRUE(first);
    // The reference turns empty when the character is destroyed, which a plain pointer would not
    // show. The loop below tests it again after each frame for that reason.
    Engine::Ref<Bontu::MainMenu::Character> firstRef(first);
    const float startX = first->transform().position().x;
    bool landed = false, jumped = false;
    for (int i = 0; i < 150 && firstRef; ++i) {
        Frames(1);
        if (!firstRef) break;
        // Both flags stay set once they are true. A jump counts only after a landing, so a speed
        // the character has before it first touches the ground is not taken for one.
        landed = landed || firstRef->onGroundNow();
        jumped =
            jumped || (landed && firstRef->GetComponent<Engine::Rigidbody2D>()->velocity().y > 5);
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(jumped);
    // It reaches the far end; the next one starts while the last is removed.
    Frames(240);
    // Up to 390 frames, or 6.5 seconds, have passed since the loop began.
    EXPECT_FALSE(firstRef);
    auto all = World::Get().FindObjectsOfType<Bontu::MainMenu::Character>();
    ASSERT_GE(all.size(), 1u);
    // The newest character is still within 26 units of the starting point, so it has begun a run
    // of its own.
    EXPECT_LT(all.back()->transform().position().x, startX + 26);
    // The demo's jumps must not be added to the player's count.
    EXPECT_EQ(GameConfig::jumpCount, 0);
    Engine::Settings::Flush();
    // Compared as the whole saved text, after another flush, so that a change to any value in it
    // would show.
    EXPECT_EQ(Engine::Settings::GetString("GAME_DATA"), savedBefore);
    (void)before;
}

TEST_F(MenuTest, ScrollingTexturePutsBackItsOffsetWhenDisabled) {
    auto* obj = World::Get().CreateObject("Scroller");
    auto* sprite = obj->AddComponent<Engine::SpriteRenderer>();
    sprite->textureOffset = {0.25f, 0.5f};
    auto* scroll = obj->AddComponent<Bontu::GameUI::ScrollingTexture>();
    scroll->scrollSpeed = 0.4f;
    // One and a half seconds at 0.4 make a shift of 0.6. That is not a whole turn, so wrapping
    // cannot bring x back to where it began.
    Frames(90);
    const float x = sprite->textureOffset.x;
    EXPECT_GE(x, 0);
    EXPECT_LT(x, 1);
    EXPECT_NE(x, 0.25f);
    EXPECT_FLOAT_EQ(sprite->textureOffset.y, 0.5f);
    // Switching off the object disables the component too, and the first offset must be back
    // within this call, as no frame follows.
    obj->SetActive(false);
    EXPECT_FLOAT_EQ(sprite->textureOffset.x, 0.25f);
}

TEST_F(MenuTest, OnlyTheGamesOwnPagesAreOpened) {
    const std::string store = LinkOpener::StorePage();
    const std::string site = LinkOpener::WebSite();
    ASSERT_FALSE(store.empty());
    ASSERT_FALSE(site.empty());
    struct Case {
        std::string url;
        bool allowed;
    };
    // The store page must match exactly, while anything below the site's address is accepted.
    // Cutting the fifth letter leaves plain http, which is refused. Dropping the final slash and
    // adding more text gives a different host that begins with the same letters, so the comparison
    // has to include the slash. A space makes even an address on the site invalid.
    const Case cases[] = {
        {store, true},
        {site, true},
        {site + "news", true},
        {store + "x", false},
        {"http" + site.substr(5), false},
        {site.substr(0, site.size() - 1) + ".evil/", false},
        {"https://elsewhere.example/", false},
        {"", false},
        {site + "a b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkOpener::Allowed(c.url), c.allowed) << c.url;
    // Opening applies the same rule and reports the refusal by returning false.
    EXPECT_FALSE(LinkOpener::Open("https://elsewhere.example/"));
}

}  // namespace
