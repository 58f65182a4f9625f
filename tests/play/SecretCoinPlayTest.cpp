// Secret coins through the real game: a coin taken in an attempt that fails stays taken
// (it is not there to take again on the retry), and the completed visit saves it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "PlayHarness.h"

namespace {

namespace fs = std::filesystem;
using Play::PlayTest;
using Presses = std::vector<std::pair<double, double>>;

Presses ReadPresses(const fs::path& file) {
    std::ifstream in(file);
    Presses out;
    std::string line;
    double down = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        double t = 0;
        std::string what;
        if (line.empty() || line[0] == '#' || !(words >> t >> what)) continue;
        if (what == "down") down = t;
        if (what == "up" && down >= 0) out.push_back({down, t});
    }
    return out;
}

std::string Text(const Presses& presses) {
    std::string s;
    char line[64];
    for (auto [d, u] : presses) {
        std::snprintf(line, sizeof line, "%.3f down\n%.3f up\n", d, u);
        s += line;
    }
    return s;
}

}  // namespace

TEST_F(PlayTest, ACoinTakenInAFailedAttemptIsNotTakenTwiceAndTheCompletionSavesIt) {
    fs::path replays = fs::path(BR_PACKAGED_DATA) / "Replays";
    Presses coins = ReadPresses(replays / "coins_1.txt");
    ASSERT_FALSE(coins.empty());
    // The all-coins input up to the first coin taken, then nothing: the cube takes the
    // coin and dies soon after.
    std::string whole = (dir / "whole.jsonl").string();
    ASSERT_EQ(Game({"--level", "1", "--input", (replays / "coins_1.txt").string(), "--quit-on-end",
                    "--trace", whole},
                   true)
                  .exitCode,
              0);
    double start = -1, firstCoin = -1;
    for (auto& line : Play::TraceLines(whole)) {
        std::string ev = line.value("event", "");
        if (ev == "start" && start < 0) start = line["t"];
        if (ev == "coin" && firstCoin < 0) firstCoin = line["t"].get<double>() - start;
    }
    ASSERT_GT(firstCoin, 0);
    Presses first;
    for (auto p : coins)
        if (p.first <= firstCoin) first.push_back(p);
    ASSERT_LT(first.size(), coins.size());
    std::string trace = (dir / "probe.jsonl").string();
    auto probe = Game({"--level", "1", "--input", WriteFile("first.txt", Text(first)),
                       "--quit-on-end", "--seconds", "40", "--trace", trace},
                      true);
    ASSERT_EQ(probe.exitCode, 0) << probe.out;
    double firstStart = -1, retry = -1;
    int coinEvents = 0;
    for (auto& line : Play::TraceLines(trace)) {
        std::string ev = line.value("event", "");
        if (ev == "coin") ++coinEvents;
        if (ev != "start") continue;
        if (firstStart < 0) {
            firstStart = line["t"];
        } else if (retry < 0) {
            retry = line["t"].get<double>() - firstStart;
        }
    }
    ASSERT_GT(retry, 0) << "the cube died and the level restarted";
    EXPECT_EQ(coinEvents, 1);

    // The same, then on the retry the whole all-coins input again from its start: the
    // first coin is gone, the other two are taken, the level completes.
    Presses both = first;
    for (auto [d, u] : coins) both.push_back({retry + d, retry + u});
    auto r =
        Game({"--level", "1", "--input", WriteFile("both.txt", Text(both)), "--quit-on-end"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("completed"), "true") << r.summary;
    EXPECT_EQ(r.Field("attempts"), "2") << r.summary;
    EXPECT_EQ(r.Field("coins"), "3") << r.summary;
    auto store = nlohmann::json::parse(Play::ReadAll(saveDir / "settings.json"));
    auto player = nlohmann::json::parse(store["PLAYER_DATA"].get<std::string>());
    EXPECT_EQ(player["leveldatas"][0]["coin"], 3);
    EXPECT_EQ(player["leveldatas"][0]["normalMode"], 100);
}
