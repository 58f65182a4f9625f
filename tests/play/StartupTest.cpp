#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayHarness.h"

using Play::PlayTest;

TEST_F(PlayTest, HelpAndBadArguments) {
    EXPECT_EQ(Game({"--help"}).exitCode, 0);
    EXPECT_EQ(Game({"--level", "zero"}).exitCode, 2);
    EXPECT_EQ(Game({"--no-such-option"}).exitCode, 2);
    // Levels that do not exist or have not shipped yet are bad arguments, not data errors.
    EXPECT_EQ(Game({"--level", "99", "--frames", "30"}).exitCode, 2);
    // A copy of the data folder whose level list marks its last level coming soon.
    namespace fs = std::filesystem;
    const fs::path packaged(BR_PACKAGED_DATA), data = dir / "data";
    Play::CopyPackagedData(data);
    fs::remove(data / "Datas" / "LevelData.json");
    auto list = nlohmann::json::parse(Play::ReadAll(packaged / "Datas" / "LevelData.json"));
    auto& last = list["leveldata"].back();
    last["comingSoon"] = true;
    std::ofstream(data / "Datas" / "LevelData.json") << list.dump();
    const std::string level = std::to_string(last["id"].get<int>() + 1);
    EXPECT_EQ(Game({"--data", data.string(), "--level", level, "--frames", "30"}).exitCode, 2);
}

TEST_F(PlayTest, MissingDataFolderIsADataError) {
    auto r = Game({"--data", (dir / "nothing").string(), "--frames", "5"});
    EXPECT_EQ(r.exitCode, 3);
}

TEST_F(PlayTest, HeadlessRunsRepeatExactly) {
    auto a = Game({"--frames", "120", "--seed", "7"}, true);
    auto b = Game({"--frames", "120", "--seed", "7"}, true);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_EQ(a.Field("frames"), "120");
}
