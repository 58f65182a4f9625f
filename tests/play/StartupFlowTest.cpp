// Start-up through the real executable: the saved records it writes on a first start,
// what a second start and a new configured data version do to them, and a broken
// configuration that stops start-up without touching the player's save.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Each key holds its record as a string of JSON text inside the settings object. StartWithProgress
// expects exactly five, so a change here needs a change there.
const char* kRecordKeys[] = {"PLAYER_DATA", "GAME_DATA", "SETTING_DATA", "ACHIEVEMENT_DATA",
                             "CHARACTER"};

// Reads in binary so that two saves can be compared byte for byte. A file that cannot be opened
// gives an empty string, which Records then reports as a failure to parse.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the game and then inspects what it left in the settings file, either as parsed records or
// as raw text. Tests that need a different configuration work on a copy of the packaged data and
// pass it with --data.
class StartupFlowTest : public Play::PlayTest {
protected:
    fs::path SettingsFile() const { return saveDir / "settings.json"; }

    // The five saved records, parsed from their JSON texts in the settings file.
    std::map<std::string, json> Records() {
        // Parsing happens twice, first the store and then the text under each key. With exceptions
        // off, bad text gives a discarded value, which is not an object. A key that is missing or
        // not a string is left out of the map, so callers check the size or the key.
        std::map<std::string, json> records;
        auto store = json::parse(ReadAll(SettingsFile()), nullptr, false);
        if (!store.is_object()) {
            ADD_FAILURE() << "settings file does not parse";
            return records;
        }
        for (const char* key : kRecordKeys)
            if (store.contains(key) && store[key].is_string())
                records[key] = json::parse(store[key].get<std::string>(), nullptr, false);
        return records;
    }

    // A copy of the packaged data folder whose resource `name` a test may change.
    fs::path CopyPackagedData() {
        // Call this once per test: without an overwrite option, fs::copy fails on files that
        // already exist in the target.
        fs::path copy = dir / "data";
        fs::copy(BR_PACKAGED_DATA, copy, fs::copy_options::recursive);
        return copy;
    }
    // The file is read completely before it is opened for writing, which truncates it. The name is
    // given without its extension, and the ordered JSON type keeps the keys in their order.
    static void EditResource(const fs::path& data, const std::string& name,
                             const std::function<void(json&)>& edit) {
        fs::path file = data / (name + ".json");
        auto j = json::parse(ReadAll(file));
        edit(j);
        std::ofstream(file, std::ios::binary) << j.dump(2);
    }
    // Returns the first option with this name, or null if there is none. Asking a null result for
    // "on" gives null again, so a missing option fails the comparison with true or false instead
    // of crashing.
    static json Option(const json& setting, const std::string& name) {
        for (const auto& o : setting["options"])
            if (o["name"] == name) return o;
        return json();
    }

    // A first start that plays level 1 for a moment and switches automatic retry off,
    // so that the save holds progress of both kinds.
    void StartWithProgress() {
        auto r = Game({"--level", "1", "--frames", "90", "--option", "Auto_Retry=off"}, true);
        ASSERT_EQ(r.exitCode, 0) << r.out << ReadAll(dir / "stderr.txt");
        auto records = Records();
        ASSERT_EQ(records.size(), 5u);
        // One attempt in the player record and one switched option in the settings record are the
        // two marks that later tests look for, either kept or reset.
        ASSERT_EQ(records["PLAYER_DATA"]["leveldatas"][0]["totalAttempt"], 1);
        ASSERT_EQ(Option(records["SETTING_DATA"], "Auto_Retry")["on"], false);
    }
};

TEST_F(StartupFlowTest, FirstStartWritesTheFiveRecordsAndReachesTheMainMenu) {
    auto r = Game({"--frames", "10"}, true);
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.Field("scene"), "MainMenu");
    auto records = Records();
    for (const char* key : kRecordKeys) {
        ASSERT_TRUE(records.count(key)) << key;
        EXPECT_TRUE(records[key].is_object()) << key;
        EXPECT_EQ(records[key]["genDefault"], true) << key;
    }
    auto game = json::parse(ReadAll(fs::path(BR_PACKAGED_DATA) / "Datas/GameData.json"));
    EXPECT_EQ(records["GAME_DATA"]["version"], game["version"]);
    // The saved rows follow the configured stats one for one and start at zero.
    EXPECT_EQ(records["GAME_DATA"]["starData"].size(), game["stats"].size());
    for (const auto& row : records["GAME_DATA"]["starData"]) EXPECT_EQ(row["parameter"], 0);
    EXPECT_EQ(records["PLAYER_DATA"]["currentLevel"], 0);
    // The sizes of the level, achievement and character lists are written out here, so they must
    // be updated when the game's default records grow or shrink.
    EXPECT_EQ(records["PLAYER_DATA"]["leveldatas"].size(), 21u);
    EXPECT_EQ(records["SETTING_DATA"]["music"], 1);
    EXPECT_EQ(records["SETTING_DATA"]["sfx"], 1);
    EXPECT_EQ(records["SETTING_DATA"]["progressBar"], true);
    EXPECT_EQ(records["ACHIEVEMENT_DATA"]["achievements"].size(), 30u);
    EXPECT_EQ(records["CHARACTER"]["_characters"].size(), 7u);
}

TEST_F(StartupFlowTest, SecondStartRebuildsNothingAndKeepsProgress) {
    StartWithProgress();
    auto before = Records();
    auto r = Game({"--frames", "10"});
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.Field("scene"), "MainMenu");
    auto after = Records();
    // The home screen brings the achievements up to the saved progress (its attempt).
    auto& reached = after["ACHIEVEMENT_DATA"]["achievements"];
    // One attempt has been made, so the progress is a whole percentage of the target, rounded
    // down: a target of 40 gives 2, a target of 300 gives 0.
    for (auto& a : reached)
        if (a["goal"] == "attempts") EXPECT_EQ(a["progress"], 100 / a["target"].get<int>());
    // Progress is removed from both sides, because the second start may change it. The comparison
    // below then covers the rest of each record. `reached` refers into `after`, so this edits the
    // map being compared.
    for (auto& a : reached) a.erase("progress");
    for (auto& a : before["ACHIEVEMENT_DATA"]["achievements"]) a.erase("progress");
    for (const char* key : kRecordKeys) EXPECT_EQ(after[key], before[key]) << key;
}

TEST_F(StartupFlowTest, ChangedConfiguredVersionRebuildsTheRecords) {
    StartWithProgress();
    auto before = Records();
    fs::path data = CopyPackagedData();
    // Filled in by the edit below and compared with the saved version after the run; a configured
    // 2 becomes 3.
    float version = 0;
    EditResource(data, "Datas/GameData", [&](json& j) {
        version = j["version"].get<float>() + 1;
        j["version"] = version;
    });
    auto r = Game({"--data", data.string(), "--frames", "10"});
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.Field("scene"), "MainMenu");
    auto after = Records();
    EXPECT_FLOAT_EQ(after["GAME_DATA"]["version"].get<float>(), version);
    // The rebuild discards the progress made above: the attempt count returns from 1 to 0 and
    // automatic retry is on again.
    EXPECT_EQ(after["PLAYER_DATA"]["leveldatas"][0]["totalAttempt"], 0);
    EXPECT_EQ(Option(after["SETTING_DATA"], "Auto_Retry")["on"], true);
    // The unlocked colours are appended again, after the old ones.
    auto unlockBefore = before["CHARACTER"]["unlock"];
    auto unlockAfter = after["CHARACTER"]["unlock"];
    // With 3 unlocked entries before, there are 6 after, and entry i is found again at i + 3.
    ASSERT_EQ(unlockAfter.size(), 2 * unlockBefore.size());
    for (size_t i = 0; i < unlockBefore.size(); ++i) {
        EXPECT_EQ(unlockAfter[i], unlockBefore[i]);
        EXPECT_EQ(unlockAfter[i + unlockBefore.size()], unlockBefore[i]);
    }

    // The same version again rebuilds nothing more.
    auto rebuilt = Records();
    // The save now carries the raised version, so this start finds no difference and must leave
    // the records as they are.
    ASSERT_EQ(Game({"--data", data.string(), "--frames", "10"}).exitCode, 0);
    for (const char* key : kRecordKeys) EXPECT_EQ(Records()[key], rebuilt[key]) << key;
}

TEST_F(StartupFlowTest, BrokenConfigurationExitsWithItsNameAndLeavesTheSaveUntouched) {
    StartWithProgress();
    // The raw text is kept, not the parsed records, so even a rewrite with the same values in
    // another layout would be noticed.
    const std::string saved = ReadAll(SettingsFile());
    fs::path data = CopyPackagedData();
    // `breakIt` receives the copied data folder and damages one file in it; `resource` is the name
    // that the error output must contain.
    struct Case {
        const char* what;
        const char* resource;
        std::function<void(const fs::path&)> breakIt;
    };
    // The cases cover a file that does not parse, one that parses but lacks a needed option, one
    // with an index out of range, and one that is absent.
    const Case cases[] = {
        {"invalid JSON", "Datas/GameData",
         [](const fs::path& d) {
             // Opening the file truncates it, leaving JSON that ends inside an array.
             std::ofstream(d / "Datas/GameData.json") << R"({"version": 2.0, "stats": [)";
         }},
        {"no Auto_Retry option", "Datas/GameData",
         [](const fs::path& d) {
             EditResource(d, "Datas/GameData", [](json& j) {
                 // The options are copied into a new array without the one named, leaving the
                 // others in order.
                 json kept = json::array();
                 for (const auto& o : j["options"])
                     if (o["name"] != "Auto_Retry") kept.push_back(o);
                 j["options"] = kept;
             });
         }},
        {"selection beyond its group", "Datas/CharacterConfig",
         [](const fs::path& d) {
             EditResource(d, "Datas/CharacterConfig", [](json& j) {
                 auto& cube = j["characterGroups"][0];
                 // A selection equal to the length already counts as outside the group: with 10
                 // designs, id 10 is refused.
                 cube["currentId"] = cube["length"];
             });
         }},
        {"missing resource", "Datas/ItemData",
         [](const fs::path& d) { fs::remove(d / "Datas/ItemData.json"); }},
    };
    // An intact copy is kept outside the data folder so that each case can start from it. This
    // copy is not recursive and takes only the files directly inside Datas.
    fs::path pristine = dir / "Datas";
    fs::copy(data / "Datas", pristine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old folder goes first, since fs::copy would fail on files still there, and damage
        // from one case must not carry over to the next.
        fs::remove_all(data / "Datas");
        fs::copy(pristine, data / "Datas");
        c.breakIt(data);
        auto r = Game({"--data", data.string(), "--frames", "10"});
        // Expectations rather than assertions let the remaining cases run after one fails.
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_NE(ReadAll(dir / "stderr.txt").find(c.resource), std::string::npos)
            << ReadAll(dir / "stderr.txt");
        EXPECT_EQ(ReadAll(SettingsFile()), saved);
    }
}

}  // namespace
