// The in-game interface and the level select on their real templates: progress and time
// arithmetic, the new-best label, the end and complete panels, pause by Escape, the
// practice keys, page slides with wrap-around, locked and coming-soon pages and coins.
#include "GameUIFixture.h"
#include "game/maingame/level/CameraFollow.h"

namespace {

using namespace GameUITestSupport;

TEST(MainGameControlRules, ProgressRoundsHalvesToEvenAndClamps) {
    struct Case {
        float remaining, length;
        int percent;
    } cases[] = {{123.456f, 1000, 88}, {-3, 1000, 100}, {0, 1000, 100},
                 {5000, 1000, 0},      {0.125f, 1, 88}, {0.375f, 1, 62}};
    for (auto& c : cases)
        EXPECT_EQ(100 - MainGameControl::ProgressDistance(c.remaining, c.length), c.percent)
            << c.remaining << " of " << c.length;
}

// Seconds are cut, not rounded, so 59.99 shows as 59 and the text cannot read 60. Minutes are
// padded to two digits but may grow to three.
TEST(MainGameControlRules, TimeIsMinutesAndTruncatedSeconds) {
    EXPECT_EQ(MainGameControl::FormatTime(1, 5.7f), "01:05");
    EXPECT_EQ(MainGameControl::FormatTime(0, 0), "00:00");
    EXPECT_EQ(MainGameControl::FormatTime(12, 59.99f), "12:59");
    EXPECT_EQ(MainGameControl::FormatTime(100, 10), "100:10");
    MainGameControl hud;
    hud.secondsCount = 59.99f;
    // 59.99 + 0.02 passes 60, so a minute is carried and about 0.01 s remains, which shows as 00.
    // The control has no game object here, so counting and formatting must work without one.
    hud.CountTime(0.02f);
    EXPECT_EQ(hud.minuteCount, 1);
    EXPECT_EQ(hud.GetTime(), "01:00");
}

// The match is case-sensitive. Unknown and empty texts fall back to 0, the same icon as Easy,
// while "lock" has its own number.
TEST(LevelSelectItemRules, DifficultyIconsAreExactMatches) {
    struct Case {
        const char* text;
        int icon;
    } cases[] = {{"Easy", 0},  {"Normal", 1}, {"Hard", 2},  {"Harder", 3}, {"Insane", 4},
                 {"Demon", 5}, {"lock", 9},   {"demon", 0}, {"", 0},       {"Auto", 0}};
    for (auto& c : cases) EXPECT_EQ(LevelSelectItem::GetDifficulty(c.text), c.icon) << c.text;
}

// The camera starts following on the run's first step, before it has measured what is
// left of the map: the bar starts at the rig's place, not at the end.
TEST_F(GameUITest, TheProgressBarStartsAtTheRigsPlaceOnTheFirstFrameOfALevel) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    auto* rig = World::Get().CreateObject("Rig")->AddComponent<Bontu::MainGame::CameraFollow>();
    rig->transform().SetPosition({0, 2.5f, -4});
    rig->mapLength = 700;
    // Called before any frame has run, which gives the state described above: following, with the
    // remainder not yet measured.
    rig->UpdateFollow(3.5f);
    ASSERT_TRUE(hud->progressText);
    std::vector<std::string> shown;
    // Each frame is recorded because a wrong value could last for one frame only. A remainder of
    // zero would read as 100%.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        shown.push_back(hud->progressText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0%", "0%", "0%"}));
    // 350 of 700 is half the map. Two frames make the result independent of whether the rig or the
    // HUD updates first.
    rig->transform().SetPosition({350, 2.5f, -4});
    Frames(2);
    EXPECT_EQ(hud->progressText->text, "50%");
}

TEST_F(GameUITest, NewBestLabelOnlyForABetterNormalRun) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    // A reference into the manager's list, so the results saved by the deaths below can be read
    // through it.
    auto& level = GameManager::Instance().levelData.leveldatas[0];
    level.normalMode = 40;
    // With retry on, a death leads to a respawn and not to the end panel.
    GameManager::Instance().settingData.options[0].on = true;
    // Counts again at each call, since labels come and go during the test.
    auto labels = [&] { return hud->newBestContent->gameObject()->childCount(); };
    DieAt(hud, 40);
    EXPECT_EQ(labels(), 0);  // equal is not better
    DieAt(hud, 41);
    ASSERT_EQ(labels(), 1);
    EXPECT_EQ(level.normalMode, 41);
    auto* label = hud->newBestContent->gameObject()->GetChild(0)->GetComponent<NewBest>();
    ASSERT_TRUE(label && label->pointText);
    EXPECT_EQ(label->pointText->text, "41%");
    // A better practice run is saved but shows no label.
    Frames(200);
    GameConfig::checkpoint = true;
    // 70 also beats the normal best of 41, so a label chosen without regard to the mode would show
    // up here.
    DieAt(hud, 70);
    EXPECT_EQ(level.practiceMode, 70);
    // The label for 41% has gone too: 200 frames, over three seconds, passed before this run.
    EXPECT_EQ(labels(), 0);
}

TEST_F(GameUITest, DeathLeadsToRespawnOrEndPanel) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    int respawns = 0;
    EventsConfig::AddCreateCharacterEvent([&] { ++respawns; });
    GameManager::Instance().settingData.options[0].on = true;
    // The steps of DieAt are written out here so that the test can look in the middle of the
    // delay.
    hud->SetPercent(30);
    EventsConfig::Gameover();
    Frames(30);  // half a second: nothing yet
    EXPECT_EQ(respawns, 0);
    Frames(20);
    EXPECT_EQ(respawns, 1);
    EXPECT_FALSE(hud->GetActive());

    // The same HUD now takes the other branch: with retry off the respawn count must stay at 1 and
    // the end panel is filled in.
    GameManager::Instance().settingData.options[0].on = false;
    GameConfig::attemp = 3;
    GameConfig::jumpCount = 12;
    DieAt(hud, 55);
    EXPECT_EQ(respawns, 1);
    ASSERT_TRUE(hud->GetActive());
    auto* end = hud->endGameControl.get();
    EXPECT_EQ(end->attempsText->text, "Attemp: 3");
    EXPECT_EQ(end->jumptText->text, "Jumps: 12");
    EXPECT_EQ(end->progressText->text, "55%");
    // The bar runs from 0 to 100, not from 0 to 1.
    EXPECT_EQ(end->progressBar->value, 55);
    EXPECT_EQ(end->nameText->text, "Alpha");
    // A search that may match only at position 0 is a test for the beginning of the text. The last
    // digit is left open, since it depends on the frames run so far; the run just has to be
    // shorter than ten seconds.
    EXPECT_EQ(end->timetText->text.rfind("Time: 00:0", 0), 0u);
}

TEST_F(GameUITest, EscapePausesAndResumesExceptBehindTheEndPanels) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    auto pauseShown = [&] { return hud->pauseGameControl->gameObject()->activeSelf(); };
    Press(Key::Escape);
    EXPECT_TRUE(hud->pauseGame);
    EXPECT_TRUE(pauseShown());
    EXPECT_EQ(Engine::Time::timeScale(), 0);
    // Time stands still at this point, so the key must be handled in frames with a time scale of
    // 0, or the game could never be resumed by it.
    Press(Key::Escape);
    EXPECT_FALSE(hud->pauseGame);
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(Engine::Time::timeScale(), 1);
    // The pause button and the resume button do the same.
    ASSERT_TRUE(Engine::UI::ClickByName("qz_pauseBtn"));
    // Read without a frame in between: the click runs the button's handler at once.
    EXPECT_TRUE(pauseShown());
    ASSERT_TRUE(Engine::UI::ClickByName("qz_playBtn"));
    EXPECT_FALSE(pauseShown());
    EXPECT_EQ(Engine::Time::timeScale(), 1);

    hud->ShowEndGameEvent(true);
    Frames(1);
    Press(Key::Escape);
    EXPECT_FALSE(hud->pauseGame);
    EXPECT_FALSE(pauseShown());
    // Still 1: a pause opened behind the panel would have stopped time.
    EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(GameUITest, VolumeSlidersReachSilenceAtTheirLeftEnd) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    Press(Key::Escape);
    auto* pause = hud->pauseGameControl.get();
    ASSERT_TRUE(pause && pause->musicSlider && pause->sfxSlider);
    auto& setting = GameManager::Instance().settingData;
    // Ten arrow steps down from full.
    pause->musicSlider->SetValue(1);
    // Repeated float steps need not land on exactly 0, yet the volume is compared with exactly 0.
    // Readings below 0.02 have to count as silence for this to hold.
    for (int i = 0; i < 10; ++i) pause->musicSlider->Move(-1, 0);
    EXPECT_EQ(setting.music, 0.0f);
    // A press a couple of pixels short of the end of the track.
    pause->sfxSlider->SetValue(0.0033f);
    EXPECT_EQ(setting.sfx, 0.0f);
    // Loaded afresh from the settings, so the change was saved at once and not when the panel
    // closes.
    EXPECT_EQ(Bontu::Model::SettingData::Load().sfx, 0.0f);
    pause->sfxSlider->SetValue(0.5f);
    EXPECT_EQ(setting.sfx, 0.5f);
    // The same reading applies to volumes saved before.
    struct Case {
        float slider, volume;
    };
    // The cut-off lies at 0.02, which is itself kept, while 0.019 becomes 0. Values outside 0 to 1
    // are clamped. NaN needs its own case because comparisons with it are false, so a plain clamp
    // can let it through.
    for (const Case& c : {Case{0, 0}, Case{0.019f, 0}, Case{0.02f, 0.02f}, Case{1, 1},
                          Case{1.5f, 1}, Case{-1, 0}, Case{NAN, 0}})
        EXPECT_EQ(Bontu::Model::SettingData::Volume(c.slider), c.volume) << c.slider;
}

TEST_F(GameUITest, CheckpointKeysAndButtonsOnlyInPracticeMode) {
    int placed = 0, removed = 0;
    EventsConfig::AddInputCreateCheckPointEvent([&] { ++placed; });
    EventsConfig::AddInputRemoveCheckPointEvent([&] { ++removed; });
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->checkpointObj->activeSelf());
    Press(Key::Z);
    Press(Key::X);
    EXPECT_EQ(placed + removed, 0);
    // The old HUD goes first, so that only one is left to react to the keys. The new one is
    // created with practice mode already on and shows its checkpoint buttons.
    World::Get().DestroyImmediate(hud->gameObject());
    GameConfig::checkpoint = true;
    hud = Hud();
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->checkpointObj->activeSelf());
    Press(Key::Z);
    Press(Key::X);
    EXPECT_TRUE(Engine::UI::ClickByName("qz_checkpointBtn"));
    // One from the Z key and one from the button. The presses made outside practice mode added
    // nothing.
    EXPECT_EQ(placed, 2);
    EXPECT_EQ(removed, 1);
}

TEST_F(GameUITest, LevelCompleteShowsCollectedCoins) {
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    GameConfig::coinCount = 2;
    GameConfig::attemp = 4;
    GameConfig::jumpCount = 9;
    hud->SetPercent(100);
    EventsConfig::ShowLevelComplete();
    // About two thirds of a second, for the panel to come up.
    Frames(40);
    auto* panel = hud->levelCompleteControl.get();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    ASSERT_EQ(panel->coinTrans->childCount(), 3);
    // Coins light up from the left: with a count of 2, children 0 and 1 are on and child 2 is off.
    EXPECT_TRUE(panel->coinTrans->GetChild(0)->activeSelf());
    EXPECT_TRUE(panel->coinTrans->GetChild(1)->activeSelf());
    EXPECT_FALSE(panel->coinTrans->GetChild(2)->activeSelf());
    EXPECT_EQ(panel->attemptText->text, "Attemp: 4");
    EXPECT_EQ(panel->jumptText->text, "Jumps: 9");
    EXPECT_EQ(GameManager::Instance().levelData.leveldatas[0].normalMode, 100);
    // The complete panel blocks the pause just as the end panel does.
    Press(Key::Escape);
    EXPECT_FALSE(hud->pauseGame);
}

TEST_F(GameUITest, PracticeCompleteReplayRestartsInNormalMode) {
    // Set before the HUD is created, as in the practice keys test.
    GameConfig::checkpoint = true;
    auto* hud = Hud();
    ASSERT_TRUE(hud);
    GameConfig::jumpCount = 5;
    EventsConfig::ShowLevelComplete();
    Frames(40);
    auto* panel = hud->practiceCompleteControl.get();
    ASSERT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(hud->levelCompleteControl->gameObject()->activeSelf());
    // This panel words its label differently from the other two, which write "Jumps:".
    EXPECT_EQ(panel->jumptText->text, "Jump: 5");
    ASSERT_TRUE(Engine::UI::ClickByName("qz_replayBtn"));
    EXPECT_FALSE(GameConfig::checkpoint);
}

TEST_F(LevelSelectTest, PagesWrapAndPressesDuringASlideAreIgnored) {
    auto* select = Open(2);
    ASSERT_TRUE(select);
    ASSERT_EQ(select->levelSelectDots.size(), 3u);
    EXPECT_EQ(LitDot(select), 2);
    ASSERT_TRUE(Engine::UI::ClickByName("nextPage"));
    // Three pages: the one after 2 is 0. The page number moves at the press, while the list still
    // holds the outgoing page until the slide is over.
    EXPECT_EQ(select->currentPage, 0);  // wrapped
    EXPECT_EQ(LitDot(select), 0);       // the dots change at the press
    EXPECT_FALSE(select->allowClick);
    EXPECT_EQ(Page(select)->levelId, 2);  // the page at the end of the slide
    // Called directly and not through the buttons, so the methods themselves have to refuse while
    // allowClick is false.
    select->OnNextPage();
    select->OnPrePage();
    EXPECT_EQ(select->currentPage, 0);
    Frames(20);
    EXPECT_TRUE(select->allowClick);
    ASSERT_EQ(select->transList.size(), 1u);
    EXPECT_EQ(Page(select)->levelId, 0);
    // Ids count from 0, the number on the page from 1.
    EXPECT_EQ(Page(select)->levelIdText->text, "1");
    select->OnPrePage();
    EXPECT_EQ(select->currentPage, 2);
    Frames(20);
    EXPECT_EQ(Page(select)->levelId, 2);
    // The outgoing pages are destroyed, not just moved out of view, so they do not pile up under
    // the content object.
    EXPECT_EQ(select->content->gameObject()->childCount(), 1);
}

TEST_F(LevelSelectTest, LockedAndComingSoonPages) {
    auto* select = Open(0);
    ASSERT_TRUE(select);
    auto* open = Page(select);
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->coin->gameObject()->activeSelf());
    EXPECT_TRUE(open->processObj->activeSelf());
    EXPECT_TRUE(open->playBtn->gameObject()->activeSelf());
    // The sprite number is the difficulty icon: the fixture makes each level "Hard", which is 2.
    EXPECT_EQ(open->levelNameText->text, " <sprite=2> Alpha");
    // Two of three coins collected.
    ASSERT_EQ(open->coin->coin.size(), 3u);
    EXPECT_EQ(open->coin->coin[0]->sprite.path, open->coin->onCoin.path);
    EXPECT_EQ(open->coin->coin[1]->sprite.path, open->coin->onCoin.path);
    EXPECT_EQ(open->coin->coin[2]->sprite.path, open->coin->offCoin.path);

    select->OnNextPage();
    Frames(20);
    auto* locked = Page(select);
    ASSERT_TRUE(locked && locked->levelId == 1);
    EXPECT_FALSE(locked->coin->gameObject()->activeSelf());
    EXPECT_FALSE(locked->processObj->activeSelf());
    EXPECT_TRUE(locked->playBtn->gameObject()->activeSelf());
    EXPECT_FALSE(locked->comingSoon->activeSelf());
    // Its play button clears practice mode and opens nothing.
    GameConfig::checkpoint = true;
    ASSERT_TRUE(Engine::UI::ClickByName("playBtn"));
    EXPECT_FALSE(GameConfig::checkpoint);
    // It would be 1 if the locked level had been chosen.
    EXPECT_EQ(GameManager::Instance().levelData.currentLevel, 0);

    select->OnNextPage();
    Frames(20);
    auto* soon = Page(select);
    ASSERT_TRUE(soon && soon->levelId == 2);
    EXPECT_TRUE(soon->comingSoon->activeSelf());
    EXPECT_FALSE(soon->playBtn->gameObject()->activeSelf());
    // A hidden button cannot be clicked, and the helper reports that by returning false.
    EXPECT_FALSE(Engine::UI::ClickByName("playBtn"));

    // The statistics panel shows the level on screen.
    ASSERT_TRUE(Engine::UI::ClickByName("statBtn"));
    EXPECT_EQ(select->levelStat->nameText->text, "Charlie");
    EXPECT_EQ(select->levelStat->totalJumpsText->text, "Total Jumps: 0");
    Frames(40);
    ASSERT_TRUE(Engine::UI::ClickByName("okBtn"));
    Frames(30);
    EXPECT_FALSE(select->levelStat->gameObject()->activeSelf());
}

TEST_F(LevelSelectTest, PlayStoresTheChosenLevel) {
    // Unlocked before the scene opens, because the page is built from this data.
    GameManager::Instance().levelData.leveldatas[1].unlock = true;
    auto* select = Open(1);
    ASSERT_TRUE(select);
    GameConfig::checkpoint = true;
    ASSERT_TRUE(Engine::UI::ClickByName("playBtn"));
    EXPECT_FALSE(GameConfig::checkpoint);
    EXPECT_EQ(GameManager::Instance().levelData.currentLevel, 1);
    // A saved level outside the list opens on the first page.
    World::Get().Reset();
    // The list has ids 0 to 2, so 7 matches no page.
    EXPECT_EQ(Page(Open(7))->levelId, 0);
}

}  // namespace
