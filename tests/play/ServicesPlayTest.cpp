// The online services through the command line: with the simulated ones a run without a
// player sees an interstitial on every third death and ads can be broken from their
// files without breaking the run; with none (the default) nothing about ads happens.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlayHarness.h"

namespace {

// Each search resumes one character after the last hit, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ServicesPlayTest : public Play::PlayTest {
protected:
    // The tests compare counts over the whole log with the deaths of one run, so they hold only
    // while the log contains that run alone.
    std::string Log() const { return Play::ReadAll(saveDir / "beatrunner.log"); }
    // No input is given and Auto_Retry is on, so the cube keeps dying and starting again until the
    // seconds are used up.
    Play::RunResult Deaths(const std::string& services, const std::string& seconds) {
        return Game({"--services", services, "--level", "1", "--option", "Auto_Retry=on",
                     "--seconds", seconds},
                    true);
    }
};

TEST_F(ServicesPlayTest, SimulatedAdsShowAnInterstitialOnEveryThirdDeath) {
    for (const char* seconds : {"24", "40"}) {
        auto r = Deaths("simulated", seconds);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        int deaths = static_cast<int>(r.Number("deaths"));
        std::string log = Log();
        SCOPED_TRACE(seconds);
        EXPECT_GE(deaths, 5);
        // Integer division gives the expected number: 5 deaths mean 1 interstitial, 6 mean 2.
        EXPECT_EQ(Count(log, "Showing interstitial ad."), deaths / 3);
        EXPECT_EQ(Count(log, "simulated ads: interstitial shown"), deaths / 3);
        EXPECT_EQ(Count(log, "Interstitial ad is not ready yet."), 0);
        // The comparison yields 0 or 1, so death 3 expects one line and death 4 none. The words
        // after the number keep death 1 from also matching death 10.
        for (int death = 1; death <= deaths; ++death)
            EXPECT_EQ(Count(log, "Death " + std::to_string(death) + " of the run"), death % 3 == 0)
                << death;
        EXPECT_EQ(Count(log, "Banner view loaded an ad"), 1);
    }
}

TEST_F(ServicesPlayTest, ByDefaultAndWithNoneNoAdIsAskedFor) {
    for (const char* services : {"none", ""}) {
        // An entry without a first character leaves --services off the command line, which tests
        // the default.
        auto r = services[0]
                     ? Deaths(services, "14")
                     : Game({"--level", "1", "--option", "Auto_Retry=on", "--seconds", "14"}, true);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_GE(r.Number("deaths"), 3);
        std::string log = Log();
        // This line must be present, so the zero counts below cannot come from a log that was
        // never written.
        EXPECT_NE(log.find("services: none"), std::string::npos) << services;
        EXPECT_EQ(Count(log, "simulated ads"), 0) << services;
        EXPECT_EQ(Count(log, "Showing"), 0) << services;
        EXPECT_EQ(Count(log, "Loading"), 0) << services;
    }
}

TEST_F(ServicesPlayTest, BrokenServiceFilesLeaveTheRunGoing) {
    // The game has not run yet in this test, so the folder is made before files are put into it.
    std::filesystem::create_directories(saveDir);
    // An unclosed nest 300000 levels deep tests the parser's handling of depth as well as of bad
    // syntax.
    WriteFile("save/services-ads.json", std::string(300000, '{'));
    // This file is valid JSON with a count of the wrong type. The raw string needs its json
    // delimiter because the text itself contains a parenthesis followed by a quote, which would
    // end a plain one.
    WriteFile("save/services-remote.json", R"json({"remote": {"count_open_game": "lots",
        "banner_type_key": "SmartBanner", "id_banner_android_key": "$(reboot)"}})json");
    auto r = Game({"--services", "simulated", "--level", "1", "--option", "Auto_Retry=on",
                   "--seconds", "14"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string log = Log();
    EXPECT_EQ(Count(log, "services-ads.json"), 1) << log;
    EXPECT_EQ(Count(log, "Showing interstitial ad."), 1);
    EXPECT_EQ(Count(log, "bannerType SmartBanner"), 1);
    // The banner type is used while the key's text must not reach the log.
    EXPECT_EQ(Count(log, "reboot"), 0);
}

TEST_F(ServicesPlayTest, TheSavedSettingChoosesWhenTheCommandLineDoesNot) {
    // This first run creates the settings file that the cases then edit.
    ASSERT_EQ(Game({"--frames", "5"}, true).exitCode, 0);
    auto settings = saveDir / "settings.json";
    // The command line wins over the saved setting, and an unknown saved value falls back to none.
    // The same unknown value on the command line is an error, as the last test checks.
    struct Case {
        const char* setting;
        std::vector<std::string> args;
        const char* chosen;
    } cases[] = {{"simulated", {}, "services: simulated"},
                 {"simulated", {"--services", "none"}, "services: none"},
                 {"everything", {}, "services: none"}};
    for (const auto& c : cases) {
        // The file is read afresh for each case, so whatever the previous run saved is kept and
        // only SERVICES changes.
        auto saved = nlohmann::json::parse(Play::ReadAll(settings));
        saved["SERVICES"] = c.setting;
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the game starts.
        std::ofstream(settings) << saved.dump();
        auto args = c.args;
        for (const char* a : {"--frames", "5"}) args.push_back(a);
        ASSERT_EQ(Game(args).exitCode, 0);
        EXPECT_NE(Log().find(c.chosen), std::string::npos) << c.setting << " " << c.args.size();
    }
}

TEST_F(ServicesPlayTest, ABadServicesValueIsABadArgument) {
    auto r = Game({"--services", "everything"});
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
