// The saved progress through the real executable: a completion kept when the run stops
// at the end, a damaged save that never stops the game, and a save folder in use.
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"
#include "engine/platform/SaveFolder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Gives "" when the file cannot be opened, and json::parse then throws on that text, so Store
// needs a run that has already written settings.json.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class SavedProgressPlayTest : public Play::PlayTest {
protected:
    json Store() { return json::parse(ReadAll(saveDir / "settings.json")); }
    // Records are nested: each value used here is a string that itself holds JSON text, hence the
    // second parse. A missing key gives null, and get then throws.
    json Record(const std::string& key) { return json::parse(Store()[key].get<std::string>()); }
    void EditRecord(const std::string& key, const std::function<void(json&)>& edit) {
        json store = Store();
        json record = json::parse(store[key].get<std::string>());
        edit(record);
        // Dumped back to a string to keep that nesting. Edit only between runs, as the whole file
        // is replaced.
        store[key] = record.dump();
        std::ofstream(saveDir / "settings.json", std::ios::binary) << store.dump();
    }
};

}  // namespace

TEST_F(SavedProgressPlayTest, ACompletionIsSavedWhenTheRunStopsAtTheEnd) {
    auto r = Game({"--level", "1", "--autoplay", "--quit-on-end"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    ASSERT_EQ(r.Field("completed"), "true") << r.summary;
    EXPECT_EQ(Record("PLAYER_DATA")["leveldatas"][0]["normalMode"], 100);
    // This is the only run in the test's own save folder, so the saved total equals the jumps of
    // this run.
    EXPECT_EQ(Record("PLAYER_DATA")["leveldatas"][0]["totalJump"], r.Number("jumps"));
    EXPECT_EQ(Record("GAME_DATA")["starData"][0]["parameter"], r.Number("jumps"));
}

TEST_F(SavedProgressPlayTest, TheJumpsOfAnAttemptAreSavedWhenTheGameQuitsDuringPlay) {
    auto r = Game({"--level", "1", "--autoplay", "--seconds", "12"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // The 12 seconds must end before the level does, or this would repeat the completion test.
    ASSERT_EQ(r.Field("completed"), "false") << r.summary;
    // With no jumps the comparisons below could pass as 0 == 0 without anything having been saved.
    ASSERT_GT(r.Number("jumps"), 0) << r.summary;
    EXPECT_EQ(Record("PLAYER_DATA")["leveldatas"][0]["totalJump"], r.Number("jumps"));
    EXPECT_EQ(Record("GAME_DATA")["starData"][0]["parameter"], r.Number("jumps"));
}

TEST_F(SavedProgressPlayTest, ADamagedSaveIsRepairedAndTheLevelRuns) {
    // A short first run writes the settings file that the edits below damage.
    ASSERT_EQ(Game({"--frames", "2"}, true).exitCode, 0);
    EditRecord("PLAYER_DATA", [](json& j) { j["leveldatas"][0]["id"] = -1; });
    EditRecord("CHARACTER", [](json& j) {
        j["currentColor1"] = -1;
        j["glow"] = 103;
    });
    // Leaves freshSave at false so that the run meets the edited records.
    auto r = Game({"--level", "1", "--frames", "120"});
    EXPECT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.Field("scene"), "MainGame") << r.summary;
    EXPECT_NE(ReadAll(dir / "stderr.txt").find("PLAYER_DATA"), std::string::npos);
    // The repair is written back to disk, not just made in memory: the id goes from -1 to 0, and
    // the colour below from -1 to 3.
    EXPECT_EQ(Record("PLAYER_DATA")["leveldatas"][0]["id"], 0);
    EXPECT_EQ(Record("CHARACTER")["currentColor1"], 3);
}

TEST_F(SavedProgressPlayTest, AHeadlessRunRefusesASaveFolderInUse) {
    ASSERT_EQ(Game({"--frames", "2"}, true).exitCode, 0);
    std::string before = ReadAll(saveDir / "settings.json"), error;
    // Held the way a running game holds it: from another open file of the lock.
    auto other = Engine::Platform::FolderLock::Acquire(saveDir.string(), "settings.lock", &error);
    ASSERT_TRUE(other.locked()) << error;
    // The run would complete the level and save it if it were let in, so the unchanged file below
    // shows that it wrote nothing. The lock object stays in scope throughout.
    auto r = Game({"--level", "1", "--autoplay", "--quit-on-end"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(ReadAll(dir / "stderr.txt").find("another running copy"), std::string::npos)
        << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(ReadAll(saveDir / "settings.json"), before);
}
