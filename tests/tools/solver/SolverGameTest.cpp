// The solver on the real game: a short cube course in a data folder of its own, solved,
// checked, and played back at other frame lengths.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "Solver.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Ran {
    int exit = -1;
    std::string out;
};

Ran Shell(const std::string& command, bool withErrors = false) {
    Ran r;
    FILE* p = popen((command + (withErrors ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

class SolverGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("br_solver_game_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
        // The packaged data (linked where it can be) with a short Map_1: three coins on
        // the way, a spike on the floor, then the end.
        std::error_code ec;
        fs::copy(BR_PACKAGED_DATA, data,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) {
            fs::remove_all(data);
            fs::copy(BR_PACKAGED_DATA, data, fs::copy_options::recursive);
        }
        fs::remove(data / "Maps/Map_1.json");  // never written through a link
        std::ofstream(data / "Maps/Map_1.json") << R"({"name": "Map_1", "children": [
            {"template": "Blocks/Items/Coin", "name": "SecretCoin_1", "position": [10.5, 0.5]},
            {"template": "Blocks/Items/Coin", "name": "SecretCoin_2", "position": [14.5, 0.5]},
            {"template": "Blocks/Items/Coin", "name": "SecretCoin_3", "position": [18.5, 0.5]},
            {"template": "Blocks/Spike", "position": [25.5, 0.5]},
            {"template": "Blocks/End", "position": [40, 6]}]})";
    }
    void TearDown() override { fs::remove_all(dir); }

    Ran Solver(const std::string& args) {
        return Shell(std::string("'") + BR_SOLVER_BINARY + "' --game '" + BR_GAME_BINARY +
                     "' --data " + Quote(data) + " --level 1 --jobs 2 " + args);
    }
    Ran Play(const fs::path& replay, const std::string& frameDt) {
        fs::create_directories(dir / "save");
        return Shell(std::string("'") + BR_GAME_BINARY + "' --headless --data " + Quote(data) +
                     " --save-dir " + Quote(dir / "save") +
                     " --level 1 --quit-on-end --option Auto_Retry=off --frame-dt " + frameDt +
                     " --input " + Quote(replay));
    }

    fs::path dir, data;
};

}  // namespace

TEST_F(SolverGame, SolvesACourseInItsOwnDataFolderWithAReplayThatPlaysAtAnyFrameLength) {
    fs::path replay = dir / "replay.txt";
    auto solved = Solver("--min-window 0.1 --out " + Quote(replay));
    ASSERT_EQ(solved.exit, 0) << solved.out;

    // Only comments and "<t> down" / "<t> up" lines, presses a player can make.
    std::string text = ReadAll(replay);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        double t;
        std::string what, extra;
        std::istringstream ls(line);
        EXPECT_TRUE((ls >> t >> what) && !(ls >> extra) && (what == "down" || what == "up"))
            << line;
    }
    Solver::Input presses;
    ASSERT_TRUE(Solver::ParseReplay(text, "replay", presses, nullptr));
    ASSERT_EQ(presses.size(), 1u);  // one jump over the spike
    EXPECT_EQ(Solver::TooClose(presses, Solver::Settings{}.gap), -1);
    EXPECT_FALSE(presses[0].held());

    for (const char* dt : {"0.0333333", "0.00694444"}) {
        auto played = Play(replay, dt);
        EXPECT_NE(played.out.find("\"completed\":true"), std::string::npos) << dt << played.out;
    }
    // The check measures the same windows again: the press and its release.
    auto checked = Solver("--min-window 0.1 --check " + Quote(replay));
    EXPECT_EQ(checked.exit, 0) << checked.out;
    EXPECT_NE(checked.out.find("solver: 2 events"), std::string::npos) << checked.out;
    // Runs stopped where they meet one played before measure what whole runs measure.
    auto whole = Solver("--min-window 0.1 --whole-runs --check " + Quote(replay));
    EXPECT_EQ(whole.exit, 0) << whole.out;
    auto windows = [](const std::string& out) {
        std::istringstream in(out);
        std::string line, kept;
        while (std::getline(in, line))
            if (line.rfind("press", 0) == 0) kept += line + "\n";
        return kept;
    };
    EXPECT_FALSE(windows(checked.out).empty());
    EXPECT_EQ(windows(checked.out), windows(whole.out));
    // A window wider than any a jump has.
    EXPECT_EQ(Solver("--min-window 2 --check " + Quote(replay)).exit, 1);
    // Released 0.02 s after the press: the level may still be completed, but no player
    // taps that fast.
    presses[0].up = presses[0].down + 0.02;
    fs::path fast = dir / "fast.txt";
    std::ofstream(fast) << Solver::ReplayText(presses, "");
    EXPECT_EQ(Solver("--check " + Quote(fast)).exit, 1);
}

TEST_F(SolverGame, TheLevelCheckNamesALevelItsReplaysDoNotComplete) {
    fs::path replay = dir / "replay.txt";
    ASSERT_EQ(Solver("--coins --out " + Quote(replay)).exit, 0);
    auto ship = [&](const char* name, const std::string& text) {
        fs::remove(data / "Replays" / name);  // never written through a link
        std::ofstream(data / "Replays" / name) << text;
    };
    // Only level 1 ships in this data folder.
    auto list = nlohmann::json::parse(ReadAll(data / "Datas" / "LevelData.json"));
    for (auto& record : list["leveldata"]) record["unlock"] = record["id"] == 0;
    fs::remove(data / "Datas" / "LevelData.json");
    std::ofstream(data / "Datas" / "LevelData.json") << list.dump();
    const std::string solved = ReadAll(replay);
    const std::string check = std::string("'") + BR_SOLVER_BINARY + "' --game '" + BR_GAME_BINARY +
                              "' --data " + Quote(data) + " --level-check";
    ship("level_1.txt", solved);
    ship("coins_1.txt", solved);
    auto good = Shell(check, true);
    EXPECT_EQ(good.exit, 0) << good.out;
    // No press: the run dies on the spike, and the check says how far it got.
    ship("coins_1.txt", "# nothing\n");
    auto bad = Shell(check, true);
    EXPECT_EQ(bad.exit, 1) << bad.out;
    EXPECT_NE(bad.out.find("level 1 (First Pulse): its all-coins replay reaches"),
              std::string::npos)
        << bad.out;
    fs::remove(data / "Replays" / "level_1.txt");
    EXPECT_NE(Shell(check, true).out.find("no replay"), std::string::npos);
}
