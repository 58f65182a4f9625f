// Start-up: first start, second start, version change, and every content rule that
// stops start-up with a message naming the resource and the problem.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <random>

#include "../../fixtures/config/StartupFixture.h"

using namespace Bontu;
using Config::GameConfig;
using Config::GameLoader;
using Model::GameManager;
using json = nlohmann::ordered_json;

namespace {
// Runs the loader against configuration resources that each test can rewrite, then checks what
// start-up leaves in GameConfig, in the GameManager records and in the saved settings. A test
// edits a resource as parsed JSON, writes it back and calls Startup, with Restart between two
// starts that share one save. The broken cases come from a table, and each row gets a fresh
// fixture with a save that must survive untouched. The last test skips start-up and feeds damaged
// text straight to LoadConfiguration.
const char* kSavedKeys[] = {"PLAYER_DATA", "GAME_DATA", "SETTING_DATA", "ACHIEVEMENT_DATA",
                            "CHARACTER"};
}

// Adds JSON access to the start-up fixture, so a test can change one value and leave the rest of a
// resource as it was.
class GameLoaderTest : public BrTest::StartupFixture {
public:
    // Public, like SetJson, because the lambdas of the broken cases call it through a
    // GameLoaderTest reference. It throws when the resource isn't valid JSON, so it must run
    // before a test damages the text.
    json Json(const std::string& name) { return json::parse(Resource(name)); }
    // Replaces the whole resource. The ordered JSON type keeps the keys in their original order,
    // so only the edited value differs in content.
    void SetJson(const std::string& name, const json& j) { SetResource(name, j.dump(2)); }
};

TEST_F(GameLoaderTest, FirstStartWritesTheFiveRecordsFromTheConfiguration) {
    ASSERT_TRUE(Startup()) << GameLoader::startupError();
    for (const char* key : kSavedKeys) EXPECT_TRUE(Engine::Settings::HasKey(key)) << key;
    auto& gm = GameManager::Instance();
    ASSERT_EQ(gm.levelData.leveldatas.size(), 21u);
    EXPECT_EQ(gm.levelData.leveldatas[0].name, "First Pulse");
    EXPECT_TRUE(gm.levelData.leveldatas[0].unlock);
    EXPECT_EQ(gm.levelData.leveldatas[20].name, "Zenith");
    EXPECT_FLOAT_EQ(gm.gameData.version, GameConfig::gameDataConfig->version);
    ASSERT_EQ(gm.gameData.starData.size(), 3u);
    EXPECT_EQ(gm.gameData.starData[0].name, "Total Jumps");
    EXPECT_TRUE(gm.settingData.GetOptionValue("Auto_Retry"));
    EXPECT_TRUE(gm.settingData.GetOptionValue("Auto_Checkpoints"));
    EXPECT_FLOAT_EQ(gm.settingData.music, 1);
    EXPECT_EQ(gm.achievementData.achievements.size(), 30u);
    ASSERT_EQ(gm.characterData._characters.size(), 7u);
    // The start colours come from fixed places in this list: index 0 is colour 1 and index 4 is
    // the glow. That is why fewer than five entries must stop start-up.
    const auto& unlock = GameConfig::characterModelData->unLockColors;
    EXPECT_EQ(gm.characterData.currentColor1, static_cast<int>(unlock[0]));
    EXPECT_EQ(gm.characterData.glow, static_cast<int>(unlock[4]));
    ASSERT_NE(Config::CharacterModels::instance, nullptr);
    EXPECT_EQ(Config::CharacterModels::instance->color_1, "Color 1");
    EXPECT_TRUE(GameLoader::startupDone());
}

// Three starts on one save: the second must keep the changes made after the first, and the third,
// with another configured version, must throw them away.
TEST_F(GameLoaderTest, SecondStartKeepsProgressAndVersionChangeRebuilds) {
    ASSERT_TRUE(Startup());
    GameManager::Instance().levelData.SetPointLevel(40, true, 2);
    GameManager::Instance().settingData.SetOptionValue("Auto_Retry", false);

    Restart();
    ASSERT_TRUE(Startup());
    auto* level = GameManager::Instance().levelData.GetLevel();
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->normalMode, 40);
    EXPECT_EQ(level->coin, 2);
    EXPECT_FALSE(GameManager::Instance().settingData.GetOptionValue("Auto_Retry"));

    json game = Json("Datas/GameData");
    // The rebuild is set off by a version that differs from the saved one, so this number must not
    // equal the shipped version. 2.5 is also exact as a float.
    game["version"] = 2.5;
    SetJson("Datas/GameData", game);
    Restart();
    ASSERT_TRUE(Startup());
    auto& gm = GameManager::Instance();
    EXPECT_EQ(gm.levelData.GetLevel()->normalMode, 0);
    // The option was saved as off before, so reading it as on shows that the settings were rebuilt
    // too, not only the levels.
    EXPECT_TRUE(gm.settingData.GetOptionValue("Auto_Retry"));
    EXPECT_FLOAT_EQ(gm.gameData.version, 2.5f);
    // The unlocked colours are appended again, after the old ones.
    EXPECT_EQ(gm.characterData.unlock.size(),
              2 * GameConfig::characterModelData->unLockColors.size());
}

TEST_F(GameLoaderTest, KeysTheRecordLacksAreIgnoredAndMissingKeysKeepDefaults) {
    json items = Json("Datas/ItemData");
    items["unknownKey"] = {1, 2, 3};
    // Only one key of the nested object goes. Its neighbour blueSpeed must still be read, while
    // redSpeed keeps the field's default of 0.
    items["speeds"].erase("redSpeed");
    SetJson("Datas/ItemData", items);
    ASSERT_TRUE(Startup()) << GameLoader::startupError();
    EXPECT_FLOAT_EQ(GameConfig::ItemDataConfig->speeds.blueSpeed, 10.4f);
    EXPECT_FLOAT_EQ(GameConfig::ItemDataConfig->speeds.redSpeed, 0.0f);
}

TEST_F(GameLoaderTest, OpeningTheStartupTwiceReplacesTheRegistry) {
    ASSERT_TRUE(Startup());
    auto* first = Config::CharacterModels::instance;
    GameLoader::ClearStartupError();
    ASSERT_TRUE(Startup());
    // Compares addresses only. The first registry may already be on its way out, so the old
    // pointer must not be dereferenced here.
    EXPECT_NE(Config::CharacterModels::instance, first);
    // The count is taken after one frame, which lets the replaced registry linger until then.
    Engine::World::Get().Frame(1.0 / 60);
    EXPECT_EQ(Engine::World::Get().FindObjectsOfType<Config::CharacterModels>().size(), 1u);
}

// One way to break the configuration, with what the error message must then contain.
struct BrokenCase {
    const char* what;
    const char* resource;  // the resource the message must name
    // Runs on a fresh fixture just before Startup, and may edit, replace or delete resources.
    std::function<void(GameLoaderTest&)> breakIt;
    const char* problem;  // a part of the message naming the problem
};

TEST_F(GameLoaderTest, BrokenConfigurationStopsStartupWithoutTouchingTheSave) {
    // Turns a change to parsed JSON into a row's action: read the resource, apply the change,
    // write it back. Name and change are captured by value because the returned lambda outlives
    // this call.
    auto edit = [](const char* name, std::function<void(json&)> f) {
        return [name, f](GameLoaderTest& t) {
            json j = t.Json(name);
            f(j);
            t.SetJson(name, j);
        };
    };
    // Numbers in the expected texts follow from the edit. For example, taking entry 20 out of the
    // 21 backgrounds leaves 20, hence "backgrounds has 20".
    const BrokenCase cases[] = {
        {"missing resource", "Datas/Tutorial",
         [](GameLoaderTest& t) { BrTest::fs::remove(t.data / "Datas/Tutorial.json"); }, "missing"},
        {"invalid JSON", "Datas/LevelData",
         [](GameLoaderTest& t) {
             // The text ends inside the first level, with its object and array still open, so
             // parsing itself fails.
             t.SetResource("Datas/LevelData", "{\"leveldata\": [ {\"id\": 0,");
         },
         "Datas/LevelData"},
        {"wrong type", "Datas/ItemData",
         edit("Datas/ItemData", [](json& j) { j["speeds"]["blueSpeed"] = "fast"; }), "blueSpeed"},
        {"missing registry", "CharacterModel",
         [](GameLoaderTest& t) { BrTest::fs::remove(t.data / "CharacterModel.json"); }, "template"},
        {"fewer than seven groups", "Datas/CharacterConfig",
         edit("Datas/CharacterConfig", [](json& j) { j["characterGroups"].erase(6); }),
         "7 playable groups"},
        {"groups out of mode order", "Datas/CharacterConfig",
         edit("Datas/CharacterConfig",
              [](json& j) { std::swap(j["characterGroups"][1], j["characterGroups"][2]); }),
         "mode order"},
        {"currentId not below length", "Datas/CharacterConfig",
         edit("Datas/CharacterConfig",
              [](json& j) {
                  // A currentId equal to length is the smallest one out of range. The expected
                  // text relies on group 3 having length 12.
                  j["characterGroups"][3]["currentId"] = j["characterGroups"][3]["length"];
              }),
         "currentId 12"},
        {"four unlocked colours", "Datas/CharacterConfig",
         edit("Datas/CharacterConfig",
              [](json& j) {
                  // Four colours, one below the limit: index 4, the glow, would not exist.
                  j["unLockColors"] = {1, 2, 3, 4};
              }),
         "at least five"},
        {"unlocked colour outside the palette", "Datas/CharacterConfig",
         edit("Datas/CharacterConfig", [](json& j) { j["unLockColors"][2] = 500; }),
         "unLockColors[2]"},
        {"two stats", "Datas/GameData",
         edit("Datas/GameData", [](json& j) { j["stats"].erase(2); }), "at least 3"},
        {"no Auto_Retry", "Datas/GameData",
         edit("Datas/GameData", [](json& j) { j["options"][0]["name"] = "auto_retry"; }),
         "\"Auto_Retry\""},
        {"no Auto_Checkpoints", "Datas/GameData",
         edit("Datas/GameData", [](json& j) { j["options"].erase(1); }), "\"Auto_Checkpoints\""},
        {"level id differs from index", "Datas/LevelData",
         edit("Datas/LevelData", [](json& j) { j["leveldata"][4]["id"] = 7; }), "leveldata[4]"},
        {"backgrounds short of the levels", "CharacterModel",
         edit("CharacterModel", [](json& j) { j["components"][0]["backgrounds"].erase(20); }),
         "backgrounds has 20"},
        {"walls short of the levels", "CharacterModel",
         edit("CharacterModel", [](json& j) { j["components"][0]["walls"] = json::array(); }),
         "walls has 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Done by hand so no row sees the edits of the one before. The calls stay paired with the
        // framework's own: this first closes its SetUp, and its final TearDown closes the last
        // SetUp of the loop.
        TearDown();
        SetUp();
        // Planted before the start so the checks below can tell a save left alone from one
        // rewritten with defaults.
        Engine::Settings::SetString("PLAYER_DATA", "{\"currentLevel\":3}");
        c.breakIt(*this);
        EXPECT_FALSE(Startup());
        const std::string& message = GameLoader::startupError();
        // A search limited to position 0 means "starts with": the message must open with the
        // resource name and a colon.
        EXPECT_EQ(message.rfind(std::string(c.resource) + ":", 0), 0u) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_FALSE(GameLoader::startupDone());
        EXPECT_EQ(Engine::Settings::GetString("PLAYER_DATA"), "{\"currentLevel\":3}");
        // No other record may appear either, so the checks must come before the first write.
        EXPECT_FALSE(Engine::Settings::HasKey("GAME_DATA"));
    }
}

TEST_F(GameLoaderTest, SavedColourOutsideAShrunkPaletteIsRepairedAndStartupGoesOn) {
    ASSERT_TRUE(Startup());
    GameManager::Instance().characterData.currentColor2 = 102;
    // Assigning the field changes memory only. Without this call the next start would not find 102
    // in the save.
    GameManager::Instance().characterData.Save();
    json cm = Json("Datas/CharacterConfig");
    // Drops the last colour. The palette had 103, so 102 was the highest valid index and is now
    // just outside.
    cm["colors"].erase(cm["colors"].size() - 1);
    SetJson("Datas/CharacterConfig", cm);
    Restart();
    ASSERT_TRUE(Startup()) << GameLoader::startupError();
    // The configured second start colour, written back at once.
    int expected = static_cast<int>(cm["unLockColors"][1].get<float>());
    EXPECT_EQ(GameManager::Instance().characterData.currentColor2, expected);
    // Load reads the stored record again, which shows the repair was saved and not merely made in
    // memory.
    EXPECT_EQ(Model::CharacterGroupDatas::Load().currentColor2, expected);
}

// Random byte flips and truncations of a real configuration never crash the loader.
TEST_F(GameLoaderTest, MutatedConfigurationNeverCrashes) {
    const char* names[] = {"Datas/CharacterConfig", "Datas/LevelData", "Datas/GameData",
                           "Datas/Achievement",     "Datas/Tutorial",  "Datas/CharacterData",
                           "Datas/ItemData"};
    // A fixed seed gives the same edits on each run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    // Characters that carry meaning in JSON, so many edits damage the structure and not just a
    // string.
    const char noise[] = "{}[],:\"0123456789-.eE \\tnull";
    int stopped = 0;
    // 140 rounds over seven resources give each of them 20 damaged versions.
    for (int round = 0; round < 140; ++round) {
        const char* name = names[round % 7];
        std::string text = BrTest::ReadAll(BrTest::ShippedData() / (std::string(name) + ".json"));
        int edits = 1 + static_cast<int>(rng() % 6);
        // A truncation at position 0 empties the text. The loop must stop then, because the
        // remainder by a size of zero is undefined.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // The size is reduced by one to leave out the string's terminating zero.
                    text[at] = noise[rng() % (sizeof(noise) - 1)];
                    break;
                case 1:
                    // Any byte value can land here, including ones that aren't valid UTF-8.
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        SetResource(name, text);
        // Clears the message of an earlier round, which could otherwise satisfy the check for a
        // non-empty error.
        GameLoader::ClearStartupError();
        // Either result is fine for a single round, since an edit may change just a digit. A
        // refusal must come with a message.
        if (!GameLoader::LoadConfiguration()) {
            ++stopped;
            EXPECT_FALSE(GameLoader::startupError().empty());
        }
        // Puts the shipped text back, so each round has only one damaged resource.
        SetResource(name, BrTest::ReadAll(BrTest::ShippedData() / (std::string(name) + ".json")));
    }
    // Guards the test itself: if nothing was refused, the edits were not reaching the loader.
    EXPECT_GT(stopped, 0);
}
