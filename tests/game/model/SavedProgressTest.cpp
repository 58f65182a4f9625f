// The saved records: results, options, statistics and recovery of unreadable records.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "../../fixtures/config/StartupFixture.h"

using namespace Bontu;
using Model::GameManager;

class SavedProgressTest : public BrTest::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(Startup()) << Config::GameLoader::startupError();
    }
    Model::LevelData& levels() { return GameManager::Instance().levelData; }
};

TEST_F(SavedProgressTest, SetPointLevelKeepsTheBestPerModeAndCoinsOnlyInNormalMode) {
    struct Case {
        int point;
        bool normal;
        int coin;
        bool result;
        int normalBest, practiceBest, coins;
    };
    const Case cases[] = {
        {30, true, 1, true, 30, 0, 1},    // first normal result
        {30, true, 0, false, 30, 0, 1},   // equal is not better; fewer coins keep the best
        {20, true, 3, false, 30, 0, 3},   // worse per cent, but more coins are kept
        {55, false, 3, true, 30, 55, 3},  // practice: its own best, coins untouched
        {40, false, 3, false, 30, 55, 3}, {100, true, 2, true, 100, 55, 3},
    };
    levels().SetLevel(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point << (c.normal ? " normal" : " practice"));
        EXPECT_EQ(levels().SetPointLevel(c.point, c.normal, c.coin), c.result);
        auto* level = levels().GetLevel();
        EXPECT_EQ(level->normalMode, c.normalBest);
        EXPECT_EQ(level->practiceMode, c.practiceBest);
        EXPECT_EQ(level->coin, c.coins);
    }
    // Written through: a fresh load sees the results.
    auto reloaded = Model::LevelData::Load();
    EXPECT_EQ(reloaded.leveldatas[0].normalMode, 100);
    EXPECT_EQ(reloaded.leveldatas[0].practiceMode, 55);
    EXPECT_EQ(reloaded.leveldatas[0].coin, 3);  // saved by a result that was no new best

    levels().SetLevel(99);  // no such level: nothing recorded, no crash
    EXPECT_EQ(levels().GetLevel(), nullptr);
    EXPECT_FALSE(levels().SetPointLevel(50, true, 1));
}

TEST_F(SavedProgressTest, SetOptionValueWithAnUnknownNameLeavesTheStoreUntouched) {
    auto& settings = GameManager::Instance().settingData;
    std::string before = Engine::Settings::GetString("SETTING_DATA");
    // What a flush writes by itself, so that a save would show as one more write.
    Engine::Settings::Flush();
    uint64_t w1 = Engine::Settings::WritesCompleted();
    Engine::Settings::Flush();
    uint64_t flushOnly = Engine::Settings::WritesCompleted() - w1;
    uint64_t w2 = Engine::Settings::WritesCompleted();
    settings.SetOptionValue("auto_retry", false);  // case matters
    Engine::Settings::Flush();
    EXPECT_EQ(Engine::Settings::WritesCompleted() - w2, flushOnly);
    EXPECT_EQ(Engine::Settings::GetString("SETTING_DATA"), before);
    EXPECT_TRUE(settings.GetOptionValue("Auto_Retry"));
    EXPECT_FALSE(settings.GetOptionValue("No_Such_Option"));
    settings.SetOptionValue("Auto_Retry", false);
    EXPECT_FALSE(Model::SettingData::Load().GetOptionValue("Auto_Retry"));
}

TEST_F(SavedProgressTest, TheAudioOffsetIsSavedWithinHalfASecondEitherWay) {
    auto& settings = GameManager::Instance().settingData;
    struct Case {
        double ms;
        int kept;
        bool clamped;
    } cases[] = {{0, 0, false},      {-120.4, -120, false}, {500, 500, false}, {-500, -500, false},
                 {500.5, 500, true}, {900, 500, true},      {-1e9, -500, true}};
    for (const auto& c : cases) {
        std::string message = settings.SetAudioOffset(c.ms);
        EXPECT_EQ(settings.audioOffsetMs, c.kept) << c.ms;
        EXPECT_EQ(!message.empty(), c.clamped) << c.ms << ": " << message;
        EXPECT_EQ(Model::SettingData::Load().audioOffsetMs, c.kept) << c.ms;
    }
    // A saved value beyond the limits (edited by hand) is clamped when read.
    std::string text = Engine::Settings::GetString("SETTING_DATA");
    const std::string saved = "\"audioOffsetMs\":-500";
    auto at = text.find(saved);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, saved.size(), "\"audioOffsetMs\":-7000");
    Engine::Settings::SetString("SETTING_DATA", text);
    EXPECT_EQ(Model::SettingData::Load().audioOffsetMs, -500);
}

TEST_F(SavedProgressTest, StatisticsCountJumpsAttemptsAndCoins) {
    levels().SetLevel(0);
    levels().UpdateAttamp();
    levels().UpdateJump();
    levels().leveldatas[0].coin = 2;
    levels().leveldatas[3].coin = 1;
    auto& game = GameManager::Instance().gameData;
    game.GetStar();
    game.GetStar();  // opening the statistics twice shows the same total
    EXPECT_EQ(game.starData[0].parameter, 1);
    EXPECT_EQ(game.starData[1].parameter, 1);
    EXPECT_EQ(game.starData[2].parameter, 3);
    EXPECT_EQ(levels().GetLevel()->totalAttempt, 1);
}

TEST_F(SavedProgressTest, JumpsAreCountedInMemoryAndSavedWithTheNextResultOrSave) {
    auto& game = GameManager::Instance().gameData;
    levels().SetLevel(0);
    // Each way the jumps reach the store: a result that is no new best, the explicit
    // save of a level left or an app put away, and the next attempt's save.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"result", [&] { levels().SetPointLevel(0, true, 0); }},
        {"SaveJumps", [&] { levels().SaveJumps(); }},
        {"attempt", [&] { levels().UpdateAttamp(); }},
    };
    int jumps = 0;
    for (const auto& [way, save] : ways) {
        SCOPED_TRACE(way);
        Engine::Settings::Flush();
        const uint64_t writes = Engine::Settings::WritesCompleted();
        const std::string level = Engine::Settings::GetString(Model::LevelData::SAVE_KEY);
        const std::string stats = Engine::Settings::GetString(Model::GameData::SAVE_KEY);
        for (int i = 0; i < 3; ++i) levels().UpdateJump();
        jumps += 3;
        EXPECT_EQ(levels().GetLevel()->totalJump, jumps);
        EXPECT_EQ(game.starData[0].parameter, jumps);
        EXPECT_EQ(Engine::Settings::WritesCompleted(), writes);
        EXPECT_EQ(Engine::Settings::GetString(Model::LevelData::SAVE_KEY), level);
        EXPECT_EQ(Engine::Settings::GetString(Model::GameData::SAVE_KEY), stats);
        save();
        EXPECT_EQ(Model::LevelData::Load().leveldatas[0].totalJump, jumps);
        EXPECT_EQ(Model::GameData::Load().starData[0].parameter, jumps);
    }
}

TEST_F(SavedProgressTest, CharacterSelectionAndRateValuesAreSaved) {
    auto& chars = GameManager::Instance().characterData;
    chars.SelectCharacterItem(0, 5);
    chars.SelectCharacterItem(40, 1);  // unknown group ignored
    EXPECT_EQ(Model::CharacterGroupDatas::Load()._characters[0].currentId, 5);
    Model::RateValues::Set(Model::RateValues::HomeVisitCount, 3);
    EXPECT_EQ(Model::RateValues::Get(Model::RateValues::HomeVisitCount), 3);
    EXPECT_EQ(Model::RateValues::Get(Model::RateValues::FirstOpen), 0);
}

TEST_F(SavedProgressTest, AnUnreadableRecordIsBackedUpAndRebuiltWhileOthersSurvive) {
    levels().SetLevel(0);
    levels().SetPointLevel(77, true, 2);
    GameManager::Instance().settingData.UpdateMusic(0.25f);
    const std::string corrupt = "{\"options\": [ {\"name\": \"Auto_Retry\", \"on\": tru";
    Engine::Settings::SetString("SETTING_DATA", corrupt);
    Engine::Settings::Save();

    Restart();
    ASSERT_TRUE(Startup()) << Config::GameLoader::startupError();
    auto& gm = GameManager::Instance();
    EXPECT_EQ(Engine::Settings::GetString("SETTING_DATA_BACKUP"), corrupt);
    EXPECT_FLOAT_EQ(gm.settingData.music, 1);  // rebuilt from the configuration
    EXPECT_TRUE(gm.settingData.GetOptionValue("Auto_Checkpoints"));
    EXPECT_EQ(gm.levelData.leveldatas[0].normalMode, 77);  // the others survive
    EXPECT_EQ(gm.levelData.leveldatas[0].coin, 2);
    EXPECT_TRUE(Model::SettingData::Load().genDefault);
}
