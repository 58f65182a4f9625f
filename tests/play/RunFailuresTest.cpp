// What the executable does when a file it reads cannot be used or an output cannot be
// written: a message naming the file and the exit status of the command line (2 for a
// bad argument, 3 for damaged data), instead of blocking, aborting or passing as success.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"

namespace {

namespace fs = std::filesystem;
using Play::ReadAll;

// What can stand where a file is expected.
enum class Stand { Device, Folder, Pipe, Oversized, Missing };

// Each test here prepares a file or an argument the game cannot use, runs the game, then checks
// both the exit status and the text on standard error. A wrong status with the right message fails
// as well, as does the reverse.
class RunFailuresTest : public Play::PlayTest {
protected:
    std::string Stderr() const { return ReadAll(dir / "stderr.txt"); }

    // Puts `what` at `p` (which must not exist yet).
    static void Place(const fs::path& p, Stand what, uintmax_t oversize) {
        // Each kind goes wrong in its own way for a careless reader: /dev/zero never reaches an
        // end, a pipe that nobody writes to blocks a plain open for reading, and a folder opens
        // but cannot be read as a file.
        switch (what) {
            case Stand::Device:
                fs::create_symlink("/dev/zero", p);
                break;
            case Stand::Folder:
                fs::create_directories(p);
                break;
            case Stand::Pipe:
                // ASSERT_EQ returns from the function it stands in, which must return void. A
                // failure here therefore leaves Place but does not stop the calling test.
                ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
                break;
            case Stand::Oversized:
                // The temporary stream closes at the end of this statement, so the byte is in the
                // file before resize_file extends it to the full length.
                std::ofstream(p).put('#');
                fs::resize_file(p, oversize);  // sparse: no disk is used
                break;
            // Nothing is created, so the path the caller passes on names a file that does not
            // exist.
            case Stand::Missing:
                break;
        }
    }

    // A data folder that shares the packaged files (hard links) and may differ in some.
    fs::path DataCopy() {
        // One fixed name, so a test calls this once and shares the folder among its cases, putting
        // back each file it changed before the next case.
        fs::path copy = dir / "data";
        Play::CopyPackagedData(copy);
        return copy;
    }
    // Replaces a file of the copy (never the linked original) with `text`.
    static void Rewrite(const fs::path& file, const std::string& text) {
        // Removing the name first breaks the hard link. Opening the existing file for writing
        // would empty the packaged file too, since both names lead to the same contents.
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
    }
};

TEST_F(RunFailuresTest, ScriptsThatAreNotSmallRegularFilesAreRefusedWithTheirName) {
    struct Case {
        Stand stand;
        const char* problem;
    } cases[] = {{Stand::Device, "is not a regular file"},
                 {Stand::Folder, "is a folder, not a file"},
                 {Stand::Pipe, "is not a regular file"},
                 {Stand::Oversized, "larger than the limit of 16 MB"},
                 {Stand::Missing, "no such file"}};
    // Place needs a free path, so each pair of case and option gets its own file: five cases with
    // two options give script0 to script9.
    int n = 0;
    for (const auto& c : cases)
        for (const char* option : {"--input", "--ui"}) {
            fs::path file = dir / ("script" + std::to_string(n++));
            // 17u << 20 is 17,825,792 bytes, one step above the 16 MB limit that the message
            // names. Only the Oversized case uses the size.
            Place(file, c.stand, 17u << 20);
            auto r = Game({"--level", "1", option, file.string(), "--frames", "30"});
            EXPECT_EQ(r.exitCode, 2) << option << " " << c.problem;
            // The path, a colon and the problem are searched for as one string, so a message that
            // names the file but gives another reason fails.
            EXPECT_NE(Stderr().find(file.string() + ": " + c.problem), std::string::npos)
                << option << ": " << Stderr();
        }
}

TEST_F(RunFailuresTest, DataFilesThatAreNotSmallRegularFilesAreDataErrors) {
    struct Case {
        Stand stand;
        // Relative to the data folder. It both locates the file to replace and is the name
        // expected in the message.
        const char* resource;
        const char* problem;
        // Chosen so that the run gets as far as the file: the map, character and audio cases start
        // level 1, and the replay case adds --autoplay.
        std::vector<std::string> args;
    } cases[] = {
        {Stand::Pipe, "Datas/GameData.json", "is not a regular file", {"--frames", "30"}},
        {Stand::Device, "Datas/LevelData.json", "is not a regular file", {"--frames", "30"}},
        {Stand::Oversized,
         "Maps/Map_1.json",
         "larger than the limit of 64 MB",
         {"--level", "1", "--frames", "60"}},
        {Stand::Folder,
         "Characters/CubeCharacter.json",
         "is a folder, not a file",
         {"--level", "1", "--frames", "60"}},
        {Stand::Pipe,
         "Replays/level_1.txt",
         "is not a regular file",
         {"--level", "1", "--autoplay", "--frames", "60"}},
        {Stand::Pipe,
         "audios/First Pulse.mp3",
         "is not a regular file",
         {"--level", "1", "--frames", "60"}},
    };
    fs::path data = DataCopy();
    for (const auto& c : cases) {
        fs::path file = data / c.resource;
        fs::path aside = dir / "aside";
        // The real file is moved out of the data folder rather than deleted, which frees its path
        // for Place and lets the end of the loop put it back.
        fs::rename(file, aside);
        // 65 MB against the 64 MB limit for data files, which is higher than the 16 MB limit for
        // scripts.
        Place(file, c.stand, 65u << 20);
        std::vector<std::string> args = {"--data", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Game(args, true);
        EXPECT_EQ(r.exitCode, 3) << c.resource;
        EXPECT_NE(Stderr().find(std::string(c.resource) + ": " + c.problem), std::string::npos)
            << Stderr();
        // Works for each kind that Place makes, folder included. For the link to /dev/zero it
        // removes the link, not its target.
        fs::remove_all(file);
        // The next case needs whole data again; otherwise its run could stop at this file and name
        // the wrong resource.
        fs::rename(aside, file);
    }
}

TEST_F(RunFailuresTest, DamagedShippedDataStopsAHeadlessRunAsADataError) {
    fs::path data = DataCopy();
    struct Case {
        const char* resource;
        // Gets the original text and returns the damaged one. Only the audio case uses its input,
        // keeping the first half: 1000 bytes would become 500.
        std::function<std::string(const std::string&)> damage;
        const char* problem;
        std::vector<std::string> args;
    } cases[] = {
        {"Characters/CubeCharacter.json",
         [](const std::string&) { return std::string("{\"objects\": ["); },
         "invalid JSON",
         {"--level", "1", "--quit-on-end"}},
        {"audios/First Pulse.mp3",
         [](const std::string& s) { return s.substr(0, s.size() / 2); },
         "truncated",
         {"--level", "1", "--quit-on-end"}},
        {"Replays/level_1.txt",
         [](const std::string&) { return std::string("1.0 sideways\n"); },
         "Replays/level_1.txt:1: expected down or up",
         {"--level", "1", "--autoplay"}},
    };
    for (const auto& c : cases) {
        fs::path file = data / c.resource;
        // Read before Rewrite removes the file, as this string is what restores it after the run.
        std::string original = ReadAll(file);
        Rewrite(file, c.damage(original));
        std::vector<std::string> args = {"--data", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Game(args, true);
        EXPECT_EQ(r.exitCode, 3) << c.resource;
        // The name and the problem are looked up separately, so other words may stand between
        // them.
        EXPECT_NE(Stderr().find(c.resource), std::string::npos) << Stderr();
        EXPECT_NE(Stderr().find(c.problem), std::string::npos) << Stderr();
        // Stopped when the damage was found (a replay before the run), not after the level.
        EXPECT_LT(r.summary.empty() ? 0 : r.Number("seconds"), 5) << r.summary;
        Rewrite(file, original);
    }
}

TEST_F(RunFailuresTest, OutputsThatCannotBeWrittenAreBadArguments) {
    // /dev/full opens normally and then fails each write as if the disk were full. The first two
    // outputs thus test a failure while writing, the third one while opening, since its folders do
    // not exist.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{"--trace", "/dev/full"},
          std::vector<std::string>{"--screenshot", "/dev/full@1"},
          std::vector<std::string>{"--trace", (dir / "no" / "such" / "t.jsonl").string()}}) {
        std::vector<std::string> args = {"--level", "1", "--seconds", "3"};
        args.insert(args.end(), output.begin(), output.end());
        auto r = Game(args, true);
        EXPECT_EQ(r.exitCode, 2) << output[1];
        // The screenshot argument carries a suffix after the file, so "/dev/full@1" is cut to
        // "/dev/full". Without an '@', find gives npos and substr keeps the whole path.
        std::string file = output[1].substr(0, output[1].find('@'));
        EXPECT_NE(Stderr().find(file), std::string::npos) << Stderr();
        EXPECT_NE(Stderr().find("cannot be written"), std::string::npos) << Stderr();
    }
}

// The last run, with a valid option, guards against a parser that refuses every --option, which
// would still satisfy the first case.
TEST_F(RunFailuresTest, ArgumentsThatWouldBeIgnoredAreRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--option", "Nope=on", "--frames", "60"}, "there is no option \"Nope\""},
        {{"--save-dir", "", "--frames", "5"}, "--save-dir needs a folder"},
        {{"--data", "", "--frames", "5"}, "--data needs a folder"},
        {{"--trace", "", "--frames", "5"}, "--trace needs a file"},
        {{"--touch", "--frames", "5"}, "--touch needs --input or --autoplay"},
        {{"--audio-offset", "soon", "--frames", "5"},
         "--audio-offset needs a number of milliseconds"},
    };
    for (const auto& c : cases) {
        auto r = Game(c.args, true);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(Stderr().find(c.message), std::string::npos) << Stderr();
    }
    // A known option is still taken.
    EXPECT_EQ(Game({"--option", "Auto_Retry=off", "--frames", "60"}, true).exitCode, 0);
}

TEST_F(RunFailuresTest, APausedScriptedRunEndsAtItsSeconds) {
    // Each line holds a time in seconds and an action. The Escape at 6.0 pauses the level, three
    // seconds before the run's limit of 9.
    std::string ui = WriteFile("ui.txt",
                               "2.0 click qz_PlayBtn\n"
                               "4.5 click playBtn\n"
                               "6.0 key Escape\n");
    auto r = Game({"--ui", ui, "--seconds", "9"}, true);
    ASSERT_EQ(r.exitCode, 0) << Stderr();
    EXPECT_EQ(r.Field("scene"), "MainGame");
    // Paused frames count towards --seconds: 9 x 60 = 540. Were the limit measured in game time,
    // the paused run would never reach it.
    EXPECT_EQ(r.Field("frames"), "540");  // 9 s of 1/60 s frames
    EXPECT_LT(r.Number("seconds"), 6.5);  // game time stood still from the pause on
}

TEST_F(RunFailuresTest, SummaryAndTraceKeepTheirFieldsInOrder) {
    std::string trace = (dir / "t.jsonl").string();
    auto r = Game({"--level", "1", "--seconds", "2", "--trace", trace}, true);
    ASSERT_EQ(r.exitCode, 0) << Stderr();
    using json = nlohmann::ordered_json;
    // ordered_json keeps keys as they stand in the text. Plain nlohmann::json sorts them by name,
    // which would hide a changed order.
    auto keys = [](const json& j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    };
    auto summary = json::parse(r.summary);
    EXPECT_EQ(keys(summary),
              (std::vector<std::string>{"scene", "level", "percent", "completed", "attempts",
                                        "jumps", "deaths", "coins", "frames", "seconds"}));
    // Checked on the raw text, because parsing would lose how the number was written. The closing
    // brace also shows that the field is last.
    EXPECT_NE(r.summary.find("\"seconds\":2.0}"), std::string::npos) << r.summary;
    const std::vector<std::string> character = {
        "x", "y", "vx", "vy", "mode", "grounded", "gravity", "size", "speed", "angle", "alive"};
    // The whole list is compared, 2 + 11 + 5 = 18 keys, so an added field fails the test just as a
    // missing or moved one does.
    std::vector<std::string> step = {"step", "t"};
    step.insert(step.end(), character.begin(), character.end());
    step.insert(step.end(), {"percent", "camx", "camy", "mirror", "clone"});
    std::istringstream lines(ReadAll(trace));
    std::string line;
    int steps = 0, events = 0;
    while (std::getline(lines, line)) {
        auto j = json::parse(line);
        if (j.contains("step")) {
            ++steps;
            EXPECT_EQ(keys(j), step) << line;
            EXPECT_TRUE(j["clone"].is_null()) << line;
        } else {
            ++events;
            auto k = keys(j);
            // Fatal, because k.begin() + 4 below would run past the end of a shorter list. Events
            // may carry further keys after these four.
            ASSERT_GE(k.size(), 4u) << line;
            EXPECT_EQ(std::vector<std::string>(k.begin(), k.begin() + 4),
                      (std::vector<std::string>{"event", "t", "x", "y"}))
                << line;
        }
        // Three decimals at most, and whole numbers without a fraction.
        EXPECT_EQ(line.find(".0,"), std::string::npos) << line;
        // Rules out a negative zero. A value such as -0.5 passes, since the comma must follow the
        // 0 directly.
        EXPECT_EQ(line.find("-0,"), std::string::npos) << line;
    }
    EXPECT_GT(steps, 30);
    EXPECT_GE(events, 4);  // scenes, start, checkpoint
}

}  // namespace
