// The interface's keys and window shapes through the real executable: F11's choice is
// saved and applied at the next start, R on the pause panel restarts the level, a tall
// window keeps the level select's play button clickable, and a scripted click that cannot
// happen is reported.
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"

namespace {

class WindowAndKeysTest : public Play::PlayTest {
protected:
    bool SavedFullscreen() {
        std::ifstream in(saveDir / "settings.json", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        auto store = nlohmann::json::parse(ss.str(), nullptr, false);
        if (!store.is_object() || !store.contains("SETTING_DATA")) {
            ADD_FAILURE() << "no saved settings";
            return false;
        }
        auto setting = nlohmann::json::parse(store["SETTING_DATA"].get<std::string>());
        return setting.value("fullscreen", false);
    }
    std::string Stderr() {
        std::ifstream in(dir / "stderr.txt", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(WindowAndKeysTest, F11IsSavedAndTheSavedModeIsWhereTheNextStartBegins) {
    auto f11 = WriteFile("f11.ui", "1 key F11\n");
    ASSERT_EQ(Game({"--ui", f11, "--seconds", "1.5"}, true).exitCode, 0);
    EXPECT_TRUE(SavedFullscreen());
    // Started fullscreen from the save, the same key goes back to a window.
    ASSERT_EQ(Game({"--ui", f11, "--seconds", "1.5"}).exitCode, 0);
    EXPECT_FALSE(SavedFullscreen());
}

TEST_F(WindowAndKeysTest, RestartFromThePausePanelBeginsTheLevelAgain) {
    auto ui = WriteFile("r.ui", "2.5 key Escape\n2.7 key R\n");
    auto trace = (dir / "trace.jsonl").string();
    auto r = Game({"--level", "1", "--ui", ui, "--trace", trace, "--frames", "330"}, true);
    ASSERT_EQ(r.exitCode, 0);
    std::ifstream in(trace);
    std::string line;
    // Two starts of play from the level's beginning, and no death between them.
    int starts = 0, deaths = 0;
    while (std::getline(in, line)) {
        if (line.find("\"event\":\"start\"") != std::string::npos) {
            ++starts;
            EXPECT_NE(line.find("\"x\":0,"), std::string::npos) << line;
        }
        if (line.find("\"event\":\"death\"") != std::string::npos) ++deaths;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(r.Field("scene"), "MainGame");
    EXPECT_EQ(r.Field("attempts"), "1");
}

TEST_F(WindowAndKeysTest, ATallWindowKeepsThePlayButtonAndReportsClicksThatCannotHappen) {
    auto ui = WriteFile("tall.ui", "1.5 click qz_quitBtn\n1.6 click qz_PlayBtn\n3 click playBtn\n");
    auto r = Game({"--window", "720x1680", "--ui", ui, "--seconds", "4"}, true);
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.Field("scene"), "MainGame");
    std::string err = Stderr();
    EXPECT_NE(
        err.find("warning: ui script at 1.5 s: click not done: no control \"qz_quitBtn\" is shown"),
        std::string::npos)
        << err;
    EXPECT_EQ(err.find("\"playBtn\""), std::string::npos) << err;
}

}  // namespace
