#include <nlohmann/json.hpp>

#include "PlayHarness.h"

using Play::PlayTest;

TEST_F(PlayTest, HelpAndBadArguments) {
    EXPECT_EQ(Game({"--help"}).exitCode, 0);
    EXPECT_EQ(Game({"--level", "zero"}).exitCode, 2);
    EXPECT_EQ(Game({"--no-such-option"}).exitCode, 2);
    // Levels that do not exist or have not shipped yet are bad arguments, not data errors.
    EXPECT_EQ(Game({"--level", "99", "--frames", "30"}).exitCode, 2);
    auto list = nlohmann::json::parse(
        Play::ReadAll(std::filesystem::path(BR_PACKAGED_DATA) / "Datas" / "LevelData.json"));
    for (const auto& record : list["leveldata"])
        if (record.value("comingSoon", false)) {
            const std::string level = std::to_string(record["id"].get<int>() + 1);
            EXPECT_EQ(Game({"--level", level, "--frames", "30"}).exitCode, 2) << level;
            break;
        }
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
