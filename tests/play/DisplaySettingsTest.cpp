// The window's size, place and vsync through the real executable, in a window on the
// dummy video driver: saved at the end of a run and where the next start opens; the
// command line's window, and a headless run's, are for that run only. The game's log
// file, which reports the window it opened, is rotated over runs.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"

namespace {

class DisplaySettingsTest : public Play::PlayTest {
protected:
    // A missing or broken file parses to a discarded value rather than throwing. The failure is
    // recorded but the value is still returned, so callers have to test for the key, as Setting()
    // does.
    nlohmann::json Store() {
        auto store =
            nlohmann::json::parse(Play::ReadAll(saveDir / "settings.json"), nullptr, false);
        if (!store.is_object() || !store.contains("SETTING_DATA")) ADD_FAILURE() << "no settings";
        return store;
    }
    // SETTING_DATA is a string that itself holds JSON, hence the second parse.
    nlohmann::json Setting() {
        auto store = Store();
        return store.contains("SETTING_DATA")
                   ? nlohmann::json::parse(store["SETTING_DATA"].get<std::string>())
                   : nlohmann::json::object();
    }
    // Merges the changes over what the last run saved, so keys not named keep their values. It
    // needs a settings file, so each test makes one run first. The temporary stream closes at the
    // end of its statement, before the next start reads the file.
    void SaveSetting(const nlohmann::json& changes) {
        auto store = Store();
        auto setting = Setting();
        setting.update(changes);
        store["SETTING_DATA"] = setting.dump();
        std::ofstream(saveDir / "settings.json") << store.dump();
    }
    Play::RunResult Windowed(std::vector<std::string> args = {}, bool fresh = false) {
        args.insert(args.end(), {"--seconds", "0.5"});
        return Game(args, fresh, false);
    }
    // 0 is the latest run's log, 1 the one before it.
    std::string Log(int n = 0) {
        return Play::ReadAll(saveDir / (n ? "beatrunner." + std::to_string(n) + ".log"
                                          : std::string("beatrunner.log")));
    }
};

TEST_F(DisplaySettingsTest, TheSavedWindowIsWhereTheNextStartOpens) {
    ASSERT_EQ(Windowed({}, true).exitCode, 0);
    auto first = Setting();
    // Each fallback is a value the check rejects, so a key missing from the file fails too.
    EXPECT_EQ(first.value("windowWidth", 0), 1280);
    EXPECT_EQ(first.value("windowHeight", 0), 720);
    EXPECT_TRUE(first.value("windowPlaced", false));
    EXPECT_NE(Log().find("window 1280x720"), std::string::npos) << Log();

    // windowPlaced isn't listed: it stays true from the first run.
    SaveSetting({{"windowWidth", 800},
                 {"windowHeight", 600},
                 {"windowX", 100},
                 {"windowY", 50},
                 {"vsync", false}});
    ASSERT_EQ(Windowed().exitCode, 0);
    EXPECT_NE(Log().find("window 800x600 at 100,50, vsync off"), std::string::npos) << Log();
    auto second = Setting();
    EXPECT_EQ(second.value("windowWidth", 0), 800);
    EXPECT_EQ(second.value("windowX", 0), 100);
    EXPECT_EQ(second.value("windowY", 0), 50);
    EXPECT_FALSE(second.value("vsync", true));
}

TEST_F(DisplaySettingsTest, TheCommandLineWindowIsForItsRunOnly) {
    ASSERT_EQ(Windowed({}, true).exitCode, 0);
    SaveSetting({{"windowWidth", 800}, {"windowHeight", 600}, {"vsync", false}});
    // Both options contradict the saved values, so either one leaking into the settings would show
    // below.
    ASSERT_EQ(Windowed({"--window", "640x480", "--vsync", "on"}).exitCode, 0);
    EXPECT_NE(Log().find("window 640x480"), std::string::npos) << Log();
    EXPECT_NE(Log().find("vsync on"), std::string::npos) << Log();
    EXPECT_EQ(Setting().value("windowWidth", 0), 800);
    EXPECT_FALSE(Setting().value("vsync", true));
}

TEST_F(DisplaySettingsTest, APlaceOnNoDisplayOrABadSizeOpensAnOrdinaryWindow) {
    ASSERT_EQ(Windowed({}, true).exitCode, 0);
    SaveSetting({{"windowWidth", 800},
                 {"windowHeight", 600},
                 {"windowX", 50000},
                 {"windowY", -50000},
                 {"windowPlaced", true}});
    ASSERT_EQ(Windowed().exitCode, 0);
    EXPECT_NE(Log().find("window 800x600"), std::string::npos) << Log();
    // This also finds -50000, so one search covers both coordinates. Only the place is refused;
    // the saved 800x600 still holds.
    EXPECT_EQ(Log().find("50000"), std::string::npos) << Log();
    EXPECT_NE(Setting().value("windowX", 0), 50000);

    // One side is too small and the other too large; the default size replaces both.
    SaveSetting({{"windowWidth", -3}, {"windowHeight", 1000000}});
    ASSERT_EQ(Windowed().exitCode, 0);
    EXPECT_NE(Log().find("window 1280x720"), std::string::npos) << Log();
}

TEST_F(DisplaySettingsTest, AHeadlessRunDrawsTheCommandLineSizeNotTheSavedWindow) {
    ASSERT_EQ(Windowed({}, true).exitCode, 0);
    SaveSetting({{"windowWidth", 800}, {"windowHeight", 600}});
    auto shot = (dir / "shot.png").string();
    ASSERT_EQ(Game({"--window", "320x200", "--screenshot", shot + "@0.1"}).exitCode, 0);
    std::string png = Play::ReadAll(shot);
    ASSERT_GE(png.size(), 24u);
    // A PNG has its width at byte 16 and its height at byte 20, high byte first: 0, 0, 1, 64 gives
    // 256 + 64 = 320. The casts matter for bytes above 127, such as the 200 of the height, which a
    // signed char would turn negative.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) |
               (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) |
               static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 200u);
    EXPECT_EQ(Setting().value("windowWidth", 0), 800);
}

TEST_F(DisplaySettingsTest, TheLogFileKeepsTheLastFewRunsAndTheirErrors) {
    // Only the first run clears the save; the later ones must find the earlier logs.
    for (int run = 0; run < 4; ++run) ASSERT_EQ(Game({"--seconds", "0.1"}, run == 0).exitCode, 0);
    // A bad level is an error the player was shown on the console; the file has it too.
    EXPECT_EQ(Game({"--level", "999"}).exitCode, 2);
    EXPECT_NE(Log().find("[error] there is no level 999"), std::string::npos) << Log();
    EXPECT_NE(Log(1).find("beatrunner started"), std::string::npos);
    int logs = 0;
    for (auto& e : std::filesystem::directory_iterator(saveDir))
        logs += e.path().extension() == ".log";
    // Five starts, counting the failed one, leave the current log and two older ones.
    EXPECT_EQ(logs, 3);
}

}  // namespace
