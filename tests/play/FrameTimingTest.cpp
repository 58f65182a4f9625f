// Play does not depend on the frame length: every shipped replay completes at any
// frame rate, steady or irregular, and a scripted run plays the same steps.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlayHarness.h"

using Play::PlayTest;

namespace {

namespace fs = std::filesystem;

// A replay that ships next to the game: "level_N" (played by --autoplay) or "coins_N"
// (the one that also takes the level's three secret coins).
struct ShippedReplay {
    int level = 0;
    std::string file;
    bool allCoins = false;
    bool operator<(const ShippedReplay& o) const { return file < o.file; }
};

void PrintTo(const ShippedReplay& r, std::ostream* os) { *os << fs::path(r.file).filename(); }

// The replays in the source tree, each played from the packaged data the build made.
std::vector<ShippedReplay> ShippedReplays() {
    std::vector<ShippedReplay> replays;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(BR_REPLAY_SOURCES, ec)) {
        if (e.path().extension() != ".txt") continue;
        std::string name = e.path().stem().string();
        for (const char* prefix : {"level_", "coins_"}) {
            std::string p = prefix;
            if (name.rfind(p, 0) == 0)
                replays.push_back(
                    {std::stoi(name.substr(p.size())),
                     (fs::path(BR_PACKAGED_DATA) / "Replays" / e.path().filename()).string(),
                     p == "coins_"});
        }
    }
    std::sort(replays.begin(), replays.end());
    return replays;
}

class ShippedReplayTest : public PlayTest, public ::testing::WithParamInterface<ShippedReplay> {};

// The play of a trace from its first start: every fixed step's character state and every
// event with its time from that start. What is drawn frame by frame is left out: the
// camera following the character, and the cube's turn (its drawn body, not its collider).
std::vector<std::string> PlayFromStart(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    double start = -1;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        std::string ev = j.value("event", "");
        if (ev == "start" && start < 0) start = j.value("t", 0.0);
        if (start < 0 || ev == "scene" || ev == "complete") continue;
        for (const char* k : {"step", "percent", "camx", "camy", "angle"}) j.erase(k);
        if (j.contains("t")) {
            char t[32];
            std::snprintf(t, sizeof t, "%.4f", j["t"].get<double>() - start);
            j["t"] = t;
        }
        out.push_back(j.dump());
    }
    return out;
}

}  // namespace

TEST_P(ShippedReplayTest, CompletesItsLevelAtEveryFrameLength) {
    const ShippedReplay& replay = GetParam();
    ASSERT_TRUE(fs::exists(replay.file)) << replay.file << ": the build did not package it";
    struct Frames {
        const char* name;
        std::vector<std::string> args;
    };
    const Frames cases[] = {
        {"1/30 s", {"--frame-dt", "0.0333333333"}},
        {"1/60 s", {"--frame-dt", "0.0166666667"}},
        {"1/120 s", {"--frame-dt", "0.0083333333"}},
        {"1/144 s", {"--frame-dt", "0.0069444444"}},
        {"irregular around 1/60 s", {"--frame-dt", "0.0166666667", "--frame-jitter", "0.9"}},
        {"irregular around 1/30 s",
         {"--frame-dt", "0.0333333333", "--frame-jitter", "0.5", "--seed", "7"}},
    };
    for (const auto& c : cases) {
#ifdef __SANITIZE_ADDRESS__
        // Under the sanitizers the replays are played for what the run touches, at one
        // steady and one irregular frame length; the release pass plays them all.
        const std::string name = c.name;
        if (name != "1/144 s" && name != "irregular around 1/60 s") continue;
#endif
        std::vector<std::string> args = {"--level", std::to_string(replay.level), "--quit-on-end"};
        if (replay.allCoins) {
            args.insert(args.end(), {"--input", replay.file});
        } else {
            args.push_back("--autoplay");
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = Game(args, true);
        std::string what = replay.file + " at " + c.name;
        EXPECT_EQ(r.exitCode, 0) << what;
        EXPECT_EQ(r.Field("completed"), "true") << what << ": " << r.summary;
        EXPECT_EQ(r.Field("percent"), "100") << what << ": " << r.summary;
        EXPECT_EQ(r.Field("deaths"), "0") << what;
        if (replay.allCoins) {
            EXPECT_EQ(r.Field("coins"), "3") << what << ": " << r.summary;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedReplayTest, ::testing::ValuesIn(ShippedReplays()),
                         [](const auto& info) {
                             return fs::path(info.param.file).stem().string();
                         });

class FrameLengthTest : public PlayTest {
protected:
    // Plays the same run at 1/60 and 1/144 s frames and expects the same steps and events.
    void ExpectSameStepsAtBothFrameLengths(std::vector<std::string> args, const char* mustHold);
};

void FrameLengthTest::ExpectSameStepsAtBothFrameLengths(std::vector<std::string> args,
                                                        const char* mustHold) {
    std::vector<std::vector<std::string>> plays;
    for (const char* dt : {"0.0166666667", "0.0069444444"}) {
        std::string trace = (dir / (std::string("trace-") + dt + ".jsonl")).string();
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--option", "Auto_Retry=off", "--quit-on-end", "--frame-dt", dt,
                           "--trace", trace});
        ASSERT_EQ(Game(a, true).exitCode, 0) << dt;
        plays.push_back(PlayFromStart(trace));
    }
    const auto& pa = plays[0];
    const auto& pb = plays[1];
    ASSERT_GT(pa.size(), 50u);
    EXPECT_NE(std::find_if(pa.begin(), pa.end(),
                           [&](const std::string& l) { return l.find(mustHold) != l.npos; }),
              pa.end())
        << "the run has no " << mustHold;
    // The end of a level is seen on a frame, a few steps after the one that reaches it.
    size_t n = std::min(pa.size(), pb.size());
    EXPECT_LE(std::max(pa.size(), pb.size()) - n, 4u);
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(pa[i], pb[i]) << "line " << i;
}

TEST_F(FrameLengthTest, AScriptedRunPlaysTheSameStepsAtAnyFrameLength) {
    // Taps off the fixed-step grid, a held press and a death.
    std::string input = WriteFile("taps.txt",
                                  "0.013 down\n0.071 up\n1.207 down\n1.299 up\n2.2031 down\n"
                                  "2.2401 up\n3.05 down\n3.61 up\n");
    ExpectSameStepsAtBothFrameLengths({"--level", "1", "--input", input}, "\"jump\"");
}

TEST_F(FrameLengthTest, APointerDashPlaysTheSameStepsAtAnyFrameLength) {
    // The items course dashes along green and magenta pointers: the dash's start, its
    // end on release or landing and the turn of gravity after it fall on fixed steps.
    ExpectSameStepsAtBothFrameLengths({"--data", Play::CourseData("items").string(), "--level", "1",
                                       "--input", Play::CourseReplay("items").string()},
                                      "\"jump\"");
}
