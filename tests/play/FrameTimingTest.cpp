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
// event with its time from that start. What the camera does is left out: it follows the
// character frame by frame, so the frame length shows in it.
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
        for (const char* k : {"step", "percent", "camx", "camy"}) j.erase(k);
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

TEST_F(PlayTest, AScriptedRunPlaysTheSameStepsAtAnyFrameLength) {
    // Taps off the fixed-step grid, a held press and a death.
    std::string input = WriteFile("taps.txt",
                                  "0.013 down\n0.071 up\n1.207 down\n1.299 up\n2.2031 down\n"
                                  "2.2401 up\n3.05 down\n3.61 up\n");
    std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
    auto ra = Game({"--level", "1", "--input", input, "--option", "Auto_Retry=off", "--quit-on-end",
                    "--frame-dt", "0.0166666667", "--trace", a},
                   true);
    auto rb = Game({"--level", "1", "--input", input, "--option", "Auto_Retry=off", "--quit-on-end",
                    "--frame-dt", "0.0069444444", "--trace", b},
                   true);
    ASSERT_EQ(ra.exitCode, 0);
    ASSERT_EQ(rb.exitCode, 0);
    auto pa = PlayFromStart(a), pb = PlayFromStart(b);
    ASSERT_GT(pa.size(), 50u);
    EXPECT_NE(std::find_if(pa.begin(), pa.end(),
                           [](const std::string& l) { return l.find("\"jump\"") != l.npos; }),
              pa.end());
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i) ASSERT_EQ(pa[i], pb[i]) << "line " << i;
}
