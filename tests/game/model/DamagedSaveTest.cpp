// Damaged saves: every value that indexes the configuration is repaired at start-up and
// written back, counters stop at their limit, and nothing unreadable is thrown away.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>

#include "../../fixtures/config/StartupFixture.h"
#include "game/model/SavedRecord.h"
#include "tests/fixtures/Mutate.h"

using namespace Bontu;
using Model::GameManager;
using json = nlohmann::ordered_json;

class DamagedSaveTest : public BrTest::StartupFixture {
protected:
    // When gtest calls this, a fatal failure keeps the test body from running. When a test calls
    // it by hand, as the table test below does, the assertion only leaves SetUp and the caller
    // carries on.
    void SetUp() override {
        StartupFixture::SetUp();
        ASSERT_TRUE(Startup()) << Config::GameLoader::startupError();
    }
    // Parses the text held in the store, not the objects in GameManager, so a check on the result
    // shows what was really written. The text must be valid JSON, since parse throws on anything
    // else.
    static json Record(const std::string& key) {
        return json::parse(Engine::Settings::GetString(key));
    }
    // Reads the record, lets f change it and stores it again as text. The records GameManager
    // already holds are not touched, so the damage counts only from the next StartAgain.
    static void Edit(const std::string& key, const std::function<void(json&)>& f) {
        json j = Record(key);
        f(j);
        Engine::Settings::SetString(key, j.dump());
        Engine::Settings::Save();
    }
    // The next start on the same save; start-up must go on.
    void StartAgain() {
        Restart();
        ASSERT_TRUE(Startup()) << Config::GameLoader::startupError();
    }
};

// Each row damages one record, starts the game again and checks the stored result. A second start
// then has to leave the record as the first one wrote it, which shows that the repair is stable
// and not redone differently each time.
TEST_F(DamagedSaveTest, OutOfRangeIndicesAreRepairedToTheirDefaultsAndSaved) {
    struct Case {
        const char* what;
        const char* key;
        std::function<void(json&)> damage;
        // Checks the record as loaded from the store after the start that repaired it.
        std::function<void(const json&)> repaired;
    };
    const Case cases[] = {
        {"colour -1", "CHARACTER", [](json& j) { j["currentColor1"] = -1; },
         [](const json& j) { EXPECT_EQ(j["currentColor1"], 3); }},
        {"colour past the palette", "CHARACTER", [](json& j) { j["currentColor2"] = 103; },
         [](const json& j) { EXPECT_EQ(j["currentColor2"], 6); }},
        {"glow far out", "CHARACTER", [](json& j) { j["glow"] = INT_MIN; },
         [](const json& j) { EXPECT_EQ(j["glow"], 101); }},
        {"unlocked colours outside the palette", "CHARACTER",
         [](json& j) {
             // 3 and 7 lie in the palette, -5 and 500 do not. The repair drops single entries and
             // keeps the order of the rest, so one bad colour does not cost the player the others.
             j["unlock"] = {3, -5, 500, 7};
         },
         [](const json& j) {
             EXPECT_EQ(j["unlock"], json({3, 7}));
         }},
        {"skin past the group's items", "CHARACTER",
         [](json& j) { j["_characters"][2]["currentId"] = INT_MAX; },
         [](const json& j) { EXPECT_EQ(j["_characters"][2]["currentId"], 0); }},
        {"a save made when the ship had 3 designs", "CHARACTER",
         [](json& j) {
             // The three values agree with each other: 2 is the last valid index of 3 designs.
             // Only the configuration tells that the group now has 15, and as 2 is below 15 the
             // choice must survive the change.
             j["_characters"][1]["length"] = 3;
             j["_characters"][1]["unlockCount"] = 3;
             j["_characters"][1]["currentId"] = 2;
         },
         [](const json& j) {
             EXPECT_EQ(j["_characters"][1]["length"], 15);
             EXPECT_EQ(j["_characters"][1]["unlockCount"], 15);
             EXPECT_EQ(j["_characters"][1]["currentId"], 2) << "the choice is kept";
         }},
        {"a group shrunk below the saved choice", "CHARACTER",
         [](json& j) {
             // The saved length of 500 would admit the choice 400. The choice therefore has to be
             // judged by the configured length; a check against the saved one would let an invalid
             // index through.
             j["_characters"][0]["length"] = 500;
             j["_characters"][0]["currentId"] = 400;
         },
         [](const json& j) {
             EXPECT_EQ(j["_characters"][0]["length"],
                       Config::GameConfig::characterModelData->characterGroups[0].length);
             EXPECT_EQ(j["_characters"][0]["currentId"], 0);
         }},
        {"group id that is not its mode", "CHARACTER",
         [](json& j) { j["_characters"][1]["id"] = 9; },
         [](const json& j) { EXPECT_EQ(j["_characters"][1]["id"], 1); }},
        {"groups missing", "CHARACTER", [](json& j) { j["_characters"].erase(3); },
         [](const json& j) {
             // Erasing index 3 moves the later groups down by one, so both the size and the last
             // id are checked. The size is asserted first because indexing a const JSON array past
             // its end is undefined.
             ASSERT_EQ(j["_characters"].size(), 7u);
             EXPECT_EQ(j["_characters"][6]["id"], 6);
         }},
        {"level id -1", "PLAYER_DATA", [](json& j) { j["leveldatas"][0]["id"] = -1; },
         [](const json& j) { EXPECT_EQ(j["leveldatas"][0]["id"], 0); }},
        {"level id past the last level", "PLAYER_DATA",
         [](json& j) { j["leveldatas"][4]["id"] = INT_MAX; },
         [](const json& j) { EXPECT_EQ(j["leveldatas"][4]["id"], 4); }},
        {"starting group that does not exist", "PLAYER_DATA",
         [](json& j) { j["leveldatas"][11]["characterId"] = 42; },
         [](const json& j) { EXPECT_EQ(j["leveldatas"][11]["characterId"], 4); }},
        {"a save made before a level shipped: its facts are the game's, its results kept",
         "PLAYER_DATA",
         [](json& j) {
             // The first four values set here are facts of the level and must come back from the
             // configuration. The 37 per cent and the 2 coins are the player's and lie in range,
             // so they must pass through unchanged.
             auto& level = j["leveldatas"][0];
             level["comingSoon"] = true;
             level["unlock"] = false;
             level["name"] = "Untitled";
             level["difficulty"] = "Demon";
             level["normalMode"] = 37;
             level["coin"] = 2;
         },
         [](const json& j) {
             const auto& level = j["leveldatas"][0];
             EXPECT_FALSE(level["comingSoon"].get<bool>());
             EXPECT_TRUE(level["unlock"].get<bool>());
             EXPECT_EQ(level["name"], "First Pulse");
             EXPECT_EQ(level["difficulty"], "Easy");
             EXPECT_EQ(level["normalMode"], 37);
             EXPECT_EQ(level["coin"], 2);
         }},
        {"per cents outside 0..100 and negative counters", "PLAYER_DATA",
         [](json& j) {
             // Out-of-range numbers go to the nearest bound and not to a default: 250 becomes 100,
             // while -3 and -9 become 0.
             j["leveldatas"][0]["normalMode"] = 250;
             j["leveldatas"][0]["practiceMode"] = -3;
             j["leveldatas"][0]["totalJump"] = -9;
         },
         [](const json& j) {
             EXPECT_EQ(j["leveldatas"][0]["normalMode"], 100);
             EXPECT_EQ(j["leveldatas"][0]["practiceMode"], 0);
             EXPECT_EQ(j["leveldatas"][0]["totalJump"], 0);
         }},
        {"more levels than the game has", "PLAYER_DATA",
         [](json& j) { j["leveldatas"].push_back(j["leveldatas"][0]); },
         [](const json& j) { EXPECT_EQ(j["leveldatas"].size(), 21u); }},
        {"levels missing, results kept", "PLAYER_DATA",
         [](json& j) {
             // Takes the last of the 21 levels, so index 2 still means the same level and its 64
             // per cent can be looked for in the same place after the rebuild.
             j["leveldatas"].erase(20);
             j["leveldatas"][2]["normalMode"] = 64;
         },
         [](const json& j) {
             ASSERT_EQ(j["leveldatas"].size(), 21u);
             EXPECT_EQ(j["leveldatas"][2]["normalMode"], 64);
             EXPECT_EQ(j["leveldatas"][20]["id"], 20);
         }},
        {"statistics rows missing", "GAME_DATA", [](json& j) { j["starData"] = json::array(); },
         [](const json& j) { EXPECT_EQ(j["starData"].size(), 3u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fixture cycle per row, so that no row sees the damage of the one before. The calls
        // pair up with the SetUp gtest makes before the body and the TearDown it makes after it.
        TearDown();
        SetUp();
        Edit(c.key, c.damage);
        StartAgain();
        Engine::Settings::Flush();
        c.repaired(Record(c.key));
        // Written back: the start after that finds nothing left to repair.
        std::string repaired = Engine::Settings::GetString(c.key);
        StartAgain();
        // Both sides are parsed, so the comparison is about the values and not about the spacing
        // of the text.
        EXPECT_EQ(json::parse(Engine::Settings::GetString(c.key)), json::parse(repaired));
    }
}

// Puts the counters at the top of int and then raises each once through the game's own calls. A
// plain increment there would overflow a signed int, which is undefined behaviour, so the counters
// have to saturate.
TEST_F(DamagedSaveTest, HugeCountersStopAtTheirLimit) {
    Edit("PLAYER_DATA", [](json& j) {
        j["leveldatas"][0]["totalJump"] = 99999999999;  // read as the largest int
        j["leveldatas"][0]["totalAttempt"] = INT_MAX;
        // Two levels at INT_MAX make a coin total of 4294967294, too large for an int. The sum
        // that GetStar puts in starData[2] therefore has to stop at the limit as well.
        j["leveldatas"][0]["coin"] = INT_MAX;
        j["leveldatas"][1]["coin"] = INT_MAX;
    });
    Edit("GAME_DATA", [](json& j) {
        j["starData"][0]["parameter"] = INT_MAX;
        j["starData"][1]["parameter"] = INT_MAX;
    });
    StartAgain();
    auto& gm = GameManager::Instance();
    // The jump and the attempt are counted for the selected level, so level 0, whose counters were
    // set above, must be chosen first.
    gm.levelData.SetLevel(0);
    Config::GameConfig::JumpCountUp();
    gm.levelData.UpdateAttamp();
    gm.gameData.GetStar();
    EXPECT_EQ(gm.levelData.leveldatas[0].totalJump, INT_MAX);
    EXPECT_EQ(gm.levelData.leveldatas[0].totalAttempt, INT_MAX);
    EXPECT_EQ(gm.gameData.starData[0].parameter, INT_MAX);
    EXPECT_EQ(gm.gameData.starData[1].parameter, INT_MAX);
    EXPECT_EQ(gm.gameData.starData[2].parameter, INT_MAX);
}

TEST_F(DamagedSaveTest, RecordsOfOtherJsonTypesAreReadOrKeptNeverDropped) {
    auto& gm = GameManager::Instance();
    gm.levelData.SetLevel(0);
    gm.levelData.SetPointLevel(42, true, 1);
    // Gets the result into the file before the file is read and edited below.
    Engine::Settings::Flush();
    // A hand edit that stored the record itself instead of its text, and a number.
    json levels = Record("PLAYER_DATA");
    std::string file = BrTest::ReadAll(save / "settings.json");
    json store = json::parse(file);
    store["PLAYER_DATA"] = levels;
    store["GAME_DATA"] = 5;
    // The store is closed before its file is replaced and opened again only afterwards, so that
    // start-up reads the edited file and not values still held by the open store.
    Engine::Settings::Close();
    BrTest::WriteAll(save / "settings.json", store.dump());
    ResetGame();
    Engine::Settings::Open(save.string());
    ASSERT_TRUE(Startup()) << Config::GameLoader::startupError();
    EXPECT_EQ(GameManager::Instance().levelData.leveldatas[0].normalMode, 42);
    // A number cannot be read as statistics, yet its text is kept under the backup key before the
    // record is rebuilt. The level record, stored as an object instead of text, is read as it is
    // and needs no rebuild.
    EXPECT_EQ(Engine::Settings::GetString("GAME_DATA_BACKUP"), "5");
    // The statistics are rebuilt; losing their version rebuilds nothing else.
    EXPECT_EQ(GameManager::Instance().gameData.starData.size(), 3u);
    EXPECT_EQ(GameManager::Instance().levelData.leveldatas[0].coin, 1);
}

TEST_F(DamagedSaveTest, EveryUnreadableRecordGetsItsOwnBackupAndTheOldestGoesLast) {
    // One more damaged text than there are places, so exactly one has to go. If three were kept,
    // four rounds would leave texts 2, 3 and 4 under numbers 1, 2 and 3.
    const int rounds = Model::SavedRecord::kKeptBackups + 1;
    for (int i = 1; i <= rounds; ++i) {
        // The bare word after the colon makes the text invalid JSON, and the number at its end
        // tells the rounds apart in the backups.
        Engine::Settings::SetString("SETTING_DATA", "{\"music\": broken " + std::to_string(i));
        Engine::Settings::Save();
        StartAgain();
    }
    using Model::SavedRecord::BackupKey;
    EXPECT_EQ(BackupKey("SETTING_DATA"), "SETTING_DATA_BACKUP");
    // The first damaged text made room; the others are kept in order.
    for (int n = 1; n <= Model::SavedRecord::kKeptBackups; ++n)
        EXPECT_EQ(Engine::Settings::GetString(BackupKey("SETTING_DATA", n)),
                  "{\"music\": broken " + std::to_string(n + 1));
    EXPECT_FALSE(Engine::Settings::HasKey(BackupKey("SETTING_DATA", rounds)));
    EXPECT_TRUE(GameManager::Instance().settingData.genDefault);
}

// Seeded damage of a real saved record never stops start-up, and every index the game
// reads is a valid one afterwards.
TEST_F(DamagedSaveTest, MutatedRecordsNeverStopStartup) {
    // Made once, outside the loop, so that the same mutator goes on through all 60 rounds.
    Fixture::Mutator mutate(Fixture::kJsonAlphabet);
    // Both originals are taken before any damage. Each round mutates these texts and not the
    // previous result, so damage does not build up from round to round.
    const std::string character = Engine::Settings::GetString("CHARACTER");
    const std::string levels = Engine::Settings::GetString("PLAYER_DATA");
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        Engine::Settings::SetString("CHARACTER", mutate(character));
        Engine::Settings::SetString("PLAYER_DATA", mutate(levels));
        Engine::Settings::Save();
        StartAgain();
        auto& gm = GameManager::Instance();
        int colours = static_cast<int>(Config::GameConfig::characterModelData->colors.size());
        for (int c : {gm.characterData.currentColor1, gm.characterData.currentColor2,
                      gm.characterData.glow}) {
            EXPECT_GE(c, 0);
            EXPECT_LT(c, colours);
        }
        // Fatal on purpose: the loop below indexes 21 levels and would read past the end of a
        // shorter vector.
        ASSERT_EQ(gm.levelData.leveldatas.size(), 21u);
        for (size_t i = 0; i < 21; ++i) EXPECT_EQ(gm.levelData.leveldatas[i].id, (int)i);
        for (size_t g = 0; g < 7; ++g) {
            const auto& chosen = gm.characterData._characters[g];
            EXPECT_GE(chosen.currentId, 0);
            // The bound is the configured length, because the length in the record may itself have
            // been mutated.
            EXPECT_LT(chosen.currentId,
                      Config::GameConfig::characterModelData->characterGroups[g].length);
        }
    }
}
