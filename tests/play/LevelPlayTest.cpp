/*
 * Plays level 1 through the real executable with replays, interface scripts or no input at all,
 * and judges each run from outside. A run gives an exit code, a summary of named fields and, when
 * asked, a trace with one JSON object per line; the small readers below search that trace and the
 * saved settings as plain text. A second argument of true to Game starts from a fresh save, so
 * totals and attempts begin at zero. Script times are seconds on the game's clock, and each click
 * needs its screen to be up by then.
 */
#include <fstream>
#include <sstream>

#include "PlayHarness.h"

using Play::PlayTest;

namespace {
// Counts the trace lines of one event kind and returns the first one's text.
int CountEvents(const std::string& traceFile, const std::string& event,
                std::string* first = nullptr) {
    // The search includes both quotes around the name, so an event whose name merely begins the
    // same isn't counted. It relies on the trace having no space after the colon. A file that
    // can't be opened counts as 0, and first is then left untouched.
    std::ifstream in(traceFile);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find("\"event\":\"" + event + "\"") != std::string::npos) {
            if (n == 0 && first) *first = line;
            ++n;
        }
    return n;
}

std::string ReadAll(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Skips the key, its two quotes and the colon: for x that is 4 characters, so "x":12.5 is read
// from the 1. stod stops at the comma that follows. A key that isn't there gives -1e9.
double FieldOf(const std::string& line, const std::string& key) {
    auto at = line.find("\"" + key + "\":");
    return at == std::string::npos ? -1e9 : std::stod(line.substr(at + key.size() + 3));
}
}  // namespace

TEST_F(PlayTest, LevelOneIsCompletedByItsReplayTheSameWayTwice) {
    std::string traceA = (dir / "a.jsonl").string(), traceB = (dir / "b.jsonl").string();
    auto a = Game({"--level", "1", "--autoplay", "--quit-on-end", "--trace", traceA}, true);
    auto b = Game({"--level", "1", "--autoplay", "--quit-on-end", "--trace", traceB}, true);
    ASSERT_EQ(a.exitCode, 0) << a.out;
    EXPECT_EQ(a.Field("completed"), "true") << a.summary;
    EXPECT_EQ(a.Field("percent"), "100");
    EXPECT_EQ(a.Field("deaths"), "0");
    EXPECT_EQ(a.Field("attempts"), "1");
    EXPECT_GT(a.Number("jumps"), 10);
    EXPECT_EQ(CountEvents(traceA, "complete"), 1);  // the end of the map is reached once
    // The count above has shown that trace A has content, so this can't be two empty reads
    // agreeing.
    EXPECT_EQ(ReadAll(traceA), ReadAll(traceB));
    EXPECT_EQ(a.summary, b.summary);
}

TEST_F(PlayTest, LevelOneIsCompletedByItsReplayGivenAsFingerTouches) {
    // The replay's presses go through SDL's event queue and the real event pump as
    // finger-down and finger-up events, as a phone gives them, at two frame rates.
    for (const char* frameDt : {"0.0166666667", "0.033"}) {
        auto r =
            Game({"--level", "1", "--autoplay", "--touch", "--quit-on-end", "--frame-dt", frameDt},
                 true);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(r.Field("completed"), "true") << frameDt << " " << r.summary;
        EXPECT_EQ(r.Field("deaths"), "0") << frameDt;
        EXPECT_GT(r.Number("jumps"), 10);
    }
}

TEST_F(PlayTest, WithoutInputTheCubeDiesAtTheFirstSpike) {
    std::string trace = (dir / "t.jsonl").string();
    // With retry off the first death ends the level, and the run with it; otherwise the cube would
    // respawn and die again.
    auto r = Game({"--level", "1", "--option", "Auto_Retry=off", "--quit-on-end", "--trace", trace},
                  true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("completed"), "false");
    EXPECT_EQ(r.Field("deaths"), "1");
    EXPECT_EQ(r.Field("jumps"), "0");
    std::string death;
    ASSERT_EQ(CountEvents(trace, "death", &death), 1);
    EXPECT_LT(FieldOf(death, "x"), 30);  // the first hazard, not somewhere later
    EXPECT_LT(r.Number("percent"), 10);
}

TEST_F(PlayTest, AutomaticRetryCountsAttemptsAndSavesTotals) {
    std::string trace = (dir / "t.jsonl").string();
    auto r = Game({"--level", "1", "--seconds", "12", "--trace", trace}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    int deaths = CountEvents(trace, "death");
    EXPECT_GE(deaths, 3);
    // The first attempt begins without a respawn, so 4 attempts make 3. Deaths aren't compared
    // with attempts, since the time may run out between a death and its respawn.
    EXPECT_EQ(CountEvents(trace, "respawn"), static_cast<int>(r.Number("attempts")) - 1);
    EXPECT_EQ(r.Number("deaths"), deaths);
    // The level's saved total of attempts grew with every attempt of the visit.
    std::string save = ReadAll((saveDir / "settings.json").string());
    // The level data is JSON inside a JSON string, so its quotes are escaped in the file and the
    // search needs the backslash. The fresh save makes the total equal this visit's attempts.
    EXPECT_NE(save.find("totalAttempt\\\":" + r.Field("attempts")), std::string::npos);
}

TEST_F(PlayTest, ScriptedVisitFromTheMenuThroughPauseAndBack) {
    std::string ui = WriteFile("ui.txt",
                               "2.0 click qz_PlayBtn\n"
                               "4.5 click playBtn\n"
                               "6.0 key Escape\n"
                               "6.5 click qz_playBtn\n"
                               "12.0 key Escape\n"
                               "12.5 click qz_menuBtn\n");
    std::string trace = (dir / "t.jsonl").string();
    auto r = Game({"--ui", ui, "--seconds", "14", "--trace", trace}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("scene"), "LevelSelect");
    std::string text = ReadAll(trace);
    for (const char* scene : {"MainMenu", "LevelSelect", "MainGame"})
        EXPECT_NE(text.find(std::string("\"name\":\"") + scene + "\""), std::string::npos) << scene;
    // Nobody steers between the resume at 6.5 and the pause at 12, so the cube dies and is
    // retried.
    EXPECT_GE(CountEvents(trace, "respawn"), 1);
    // The level select is also passed on the way in; only its last mention can show the return.
    EXPECT_LT(text.find("\"name\":\"MainGame\""), text.rfind("\"name\":\"LevelSelect\""));
}

TEST_F(PlayTest, EndPanelReplayStartsANewVisit) {
    std::string ui = WriteFile("ui.txt",
                               "2.0 click qz_PlayBtn\n"
                               "4.5 click playBtn\n"
                               "9.5 click qz_replayBtn\n");
    std::string trace = (dir / "t.jsonl").string();
    auto r =
        Game({"--ui", ui, "--option", "Auto_Retry=off", "--seconds", "11", "--trace", trace}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("scene"), "MainGame");
    // A replay from the end panel is a new start, while an automatic retry is a respawn, so the
    // two counts tell them apart.
    EXPECT_EQ(CountEvents(trace, "start"), 2);  // played, died, replayed
    EXPECT_EQ(CountEvents(trace, "respawn"), 0);
}

TEST_F(PlayTest, MalformedReplayIsRejectedWithItsLine) {
    std::string input = WriteFile("in.txt", "1.0 down\n0.5 up\n");
    auto r = Game({"--level", "1", "--input", input, "--frames", "10"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(ReadAll((dir / "stderr.txt").string()).find("in.txt:2: times must not go back"),
              std::string::npos);
}

TEST_F(PlayTest, TheReplayHoldsWhateverWayTheLevelIsReached) {
    // Through the menus at an odd moment instead of straight from the command line.
    std::string ui = WriteFile("ui.txt", "3.3 click qz_PlayBtn\n5.17 click playBtn\n");
    std::string replay = std::string(BR_PACKAGED_DATA) + "/Replays/level_1.txt";
    std::string trace = (dir / "t.jsonl").string();
    // Without --quit-on-end the run lasts the full 85 seconds, which must cover the menus and the
    // whole level. The replay fits only if its times count from the level's start.
    auto r = Game({"--ui", ui, "--input", replay, "--seconds", "85", "--trace", trace}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(CountEvents(trace, "complete"), 1);
    EXPECT_EQ(CountEvents(trace, "death"), 0);
}
