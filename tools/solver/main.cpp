// solver: finds a replay that completes a level by playing it in the game, headless,
// moves every press and release to the middle of the times that still complete the
// level, and reports each one's window.
// solver --game BEATRUNNER --level N --out FILE [--data DIR] [--jobs N] [--max-runs N]
//        [--min-window S] [--window S] [--coins] [--whole-runs]
// solver --game BEATRUNNER --level N --check REPLAY [--data DIR] [--jobs N] [--min-window S]
//        [--coins] [--whole-runs]
// solver --game BEATRUNNER --level-check [--data DIR] [--jobs N]
// With --coins the replay must also take every secret coin of the level. A run is stopped
// where it meets one played before (the same state, the same input on) and ends as that
// one, and the windows found are then proven by runs played whole; --whole-runs plays
// every run to its end instead. The level check plays the two replays of every level the
// level list ships (unlocked, not coming soon): "Replays/level_N.txt" must complete it,
// "Replays/coins_N.txt" complete it taking every coin; it fails with the level and the
// per cent reached.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "Solver.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct Config {
    std::string game, data, out, check;
    double minWindow = 0;
    int level = 1;
    int jobs = 4;
    bool coins = false;
    bool levelCheck = false;
    fs::path work;
    Solver::MapMarks marks;
    // The runs played so far, to stop a run where it meets one of them and to tell some
    // results without playing; none: every run is played whole.
    Solver::RunStore* store = nullptr;
    struct Tally {
        int asked = 0, played = 0, known = 0, joined = 0;
        double seconds = 0;  // game seconds the runs played
    }* tally = nullptr;
};

// The data folder a run plays: the one given, else the game's own beside its binary.
fs::path DataFolder(const Config& c) {
    return c.data.empty() ? fs::path(c.game).parent_path() / "data" : fs::path(c.data);
}

// Starts one headless run; its standard output goes to `outFile`.
pid_t Spawn(const Config& c, const fs::path& input, const fs::path& trace, const fs::path& outFile,
            const fs::path& saveDir) {
    std::vector<std::string> args = {c.game,
                                     "--headless",
                                     "--level",
                                     std::to_string(c.level),
                                     "--input",
                                     input.string(),
                                     "--trace",
                                     trace.string(),
                                     "--quit-on-end",
                                     "--option",
                                     "Auto_Retry=off",
                                     "--save-dir",
                                     saveDir.string(),
                                     "--seed",
                                     "1"};
    // Runs are told apart by their states step by step, which rounding would blur.
    if (c.store) args.push_back("--trace-exact");
    if (!c.data.empty()) {
        args.push_back("--data");
        args.push_back(c.data);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, c.game.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// One run of a batch while it plays: its trace is read as the game writes it.
struct Slot {
    pid_t pid = -1;
    size_t index = 0;
    fs::path dir;
    std::unique_ptr<Solver::TraceReader> reader;
    FILE* trace = nullptr;
    std::string partial;   // the trace's last line, not yet ended
    bool stopped = false;  // killed once its trace showed it had failed
    // Reads what the game has written of the trace since the last time.
    void Read() {
        if (!trace) trace = std::fopen((dir / "trace.jsonl").c_str(), "r");
        if (!trace) return;
        char buf[1 << 16];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, trace)) > 0) {
            partial.append(buf, n);
            size_t from = 0;
            for (size_t end; (end = partial.find('\n', from)) != std::string::npos; from = end + 1)
                reader->Line(partial.substr(from, end - from));
            partial.erase(0, from);
        }
        std::clearerr(trace);
    }
};

std::vector<Solver::RunResult> RunBatch(const Config& c, const std::vector<Solver::Input>& batch) {
    std::vector<Solver::RunResult> results(batch.size());
    size_t next = 0;
    std::vector<Slot> running;
    // A run that must take every coin fails where it passes one untaken, and a run that
    // meets one played before ends as that one: it is read while it plays and stopped
    // there, as a death stops the others.
    const bool watch = c.marks.wantCoins || c.store;
    Config::Tally unused;
    Config::Tally& tally = c.tally ? *c.tally : unused;
    tally.asked += static_cast<int>(batch.size());
    // One folder per run, removed once read: a slow run never shares its files with a later one.
    auto dir = [&](size_t i) { return c.work / ("run" + std::to_string(i)); };
    auto finish = [&](Slot& s) {
        s.Read();
        if (!s.partial.empty()) s.reader->Line(s.partial);
        if (s.trace) std::fclose(s.trace);
        auto& r = results[s.index];
        r = s.reader->Finish(ReadAll(s.dir / "out.txt"), s.stopped);
        ++tally.played;
        tally.joined += s.reader->Joined();
        tally.seconds += s.reader->Played();
        if (c.store) c.store->Add(batch[s.index], r);
        r.steps.reset();  // kept by the store alone
        std::error_code ec;
        fs::remove_all(s.dir, ec);
    };
    while (next < batch.size() || !running.empty()) {
        while (next < batch.size() && static_cast<int>(running.size()) < c.jobs) {
            if (auto known = c.store ? c.store->Known(batch[next]) : std::nullopt) {
                c.store->Add(batch[next], *known);
                results[next] = std::move(*known);
                results[next].steps.reset();
                ++tally.known;
                ++next;
                continue;
            }
            auto d = dir(next);
            std::error_code ec;
            fs::remove_all(d, ec);
            fs::create_directories(d / "save");
            std::ofstream(d / "input.txt") << Solver::ReplayText(batch[next], "");
            pid_t pid = Spawn(c, d / "input.txt", d / "trace.jsonl", d / "out.txt", d / "save");
            if (pid < 0) {
                results[next].error = "cannot start " + c.game;
            } else {
                Slot slot;
                slot.pid = pid;
                slot.index = next;
                slot.dir = d;
                slot.reader = std::make_unique<Solver::TraceReader>(
                    &c.marks, c.store != nullptr,
                    c.store ? c.store->Follow(batch[next]) : Solver::Joiner{});
                running.push_back(std::move(slot));
            }
            ++next;
        }
        if (running.empty()) break;
        int status = 0;
        pid_t done = waitpid(-1, &status, watch ? WNOHANG : 0);
        if (done == 0) {
            for (auto& s : running) {
                if (s.stopped) continue;
                s.Read();
                if (s.reader->Failed() || s.reader->Joined()) {
                    kill(s.pid, SIGKILL);
                    s.stopped = true;
                }
            }
            usleep(2000);
            continue;
        }
        if (done < 0) {
            if (errno == EINTR) continue;
            for (auto& s : running) results[s.index].error = "lost track of a run of " + c.game;
            break;
        }
        for (size_t i = 0; i < running.size(); ++i)
            if (running[i].pid == done) {
                finish(running[i]);
                running.erase(running.begin() + static_cast<long>(i));
                break;
            }
    }
    return results;
}

// Plays the shipped replays of every level the level list ships; the number of levels
// that fail.
int LevelCheck(Config c) {
    const fs::path data = DataFolder(c);
    auto list = nlohmann::json::parse(ReadAll(data / "Datas" / "LevelData.json"), nullptr, false);
    if (list.is_discarded() || !list.contains("leveldata") || !list["leveldata"].is_array()) {
        std::fprintf(stderr, "level check: %s has no level list\n",
                     (data / "Datas" / "LevelData.json").c_str());
        return 1;
    }
    int failed = 0, shipped = 0;
    for (const auto& record : list["leveldata"]) {
        if (!record.is_object() || !record.value("unlock", false) ||
            record.value("comingSoon", true))
            continue;
        ++shipped;
        c.level = record.value("id", -1) + 1;
        const std::string title = record.value("name", std::string("?"));
        auto fail = [&](const std::string& why) {
            std::fprintf(stderr, "level check: level %d (%s): %s\n", c.level, title.c_str(),
                         why.c_str());
            ++failed;
        };
        const fs::path map = data / "Maps" / ("Map_" + std::to_string(c.level) + ".json");
        if (!fs::exists(map)) {
            fail("no map " + map.string());
            continue;
        }
        c.marks = Solver::ReadMarks(ReadAll(map));
        std::vector<Solver::Input> replays;
        bool readable = true;
        for (const char* prefix : {"level_", "coins_"}) {
            const fs::path file = data / "Replays" / (prefix + std::to_string(c.level) + ".txt");
            Solver::Input presses;
            std::string error;
            if (!fs::exists(file) ||
                !Solver::ParseReplay(ReadAll(file), file.string(), presses, &error)) {
                fail(error.empty() ? "no replay " + file.string() : error);
                readable = false;
            }
            replays.push_back(presses);
        }
        if (!readable) continue;
        auto runs = RunBatch(c, replays);
        for (size_t i = 0; i < runs.size(); ++i) {
            const auto& r = runs[i];
            const char* which = i == 0 ? "its replay" : "its all-coins replay";
            if (!r.ok) {
                fail(std::string(which) + " does not run: " + r.error);
            } else if (!r.completed) {
                fail(std::string(which) + " reaches " + std::to_string(r.percent) + "%");
            } else if (i == 1 && static_cast<size_t>(r.coins) < c.marks.coins.size()) {
                fail(std::string(which) + " takes " + std::to_string(r.coins) + " of its " +
                     std::to_string(c.marks.coins.size()) + " coins");
            }
        }
        if (c.marks.coins.size() != 3)
            fail("it has " + std::to_string(c.marks.coins.size()) + " secret coins, not 3");
    }
    if (failed == 0)
        std::printf("level check: the replays of all %d shipped levels complete them\n", shipped);
    return failed;
}

int Usage() {
    std::cerr
        << "usage: solver --game BEATRUNNER --level N (--out FILE | --check REPLAY) "
           "[--data DIR] [--jobs N] [--max-runs N] [--min-window S] [--window S] "
           "[--coins] [--whole-runs]\n       solver --game BEATRUNNER --level-check [--data DIR] "
           "[--jobs N]\n";
    return 2;
}

// Prints each event's window; returns how many are narrower than minWindow.
int Report(const std::vector<Solver::Window>& windows, double minWindow) {
    int narrow = 0;
    double least = 1e9;
    for (const auto& w : windows) {
        bool tooNarrow = w.width() < minWindow - 1e-6;
        narrow += tooNarrow;
        least = std::min(least, w.width());
        std::printf(
            "press %3zu %-4s at %8.3f s: completes from %8.3f to %8.3f s, window %.2f s%s\n",
            w.press + 1, w.release ? "up" : "down", w.at, w.earliest, w.latest, w.width(),
            tooNarrow ? "  NARROW" : "");
    }
    if (!windows.empty())
        std::printf("solver: %zu events, narrowest window %.2f s, %d below %.2f s\n",
                    windows.size(), least, narrow, minWindow);
    return narrow;
}

// The line that tells how hard the replay's level is.
void PrintFigures(int level, const Solver::Input& presses,
                  const std::vector<Solver::Window>& windows) {
    auto f = Solver::FiguresOf(presses, windows);
    std::printf("solver: level %d: %zu inputs, shortest gap %.2f s, narrowest window %.2f s\n",
                level, f.inputs, f.shortestGap, f.narrowest);
}

}  // namespace

int main(int argc, char** argv) {
    Config c;
    Solver::Settings settings;
    bool wholeRuns = false;  // every run played to its end, none told from runs before
    c.jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--coins" || a == "--level-check" || a == "--whole-runs") {
            (a == "--coins" ? c.coins : a == "--whole-runs" ? wholeRuns : c.levelCheck) = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        if (a == "--game") {
            c.game = v;
        } else if (a == "--level") {
            c.level = std::atoi(v.c_str());
        } else if (a == "--out") {
            c.out = v;
        } else if (a == "--data") {
            c.data = v;
        } else if (a == "--jobs") {
            c.jobs = std::max(1, std::atoi(v.c_str()));
        } else if (a == "--check") {
            c.check = v;
        } else if (a == "--min-window") {
            c.minWindow = std::atof(v.c_str());
        } else if (a == "--window") {
            settings.window = std::max(0.1, std::atof(v.c_str()));
        } else if (a == "--max-runs") {
            settings.maxRuns = std::max(1, std::atoi(v.c_str()));
        } else {
            return Usage();
        }
    }
    if (c.levelCheck && !c.game.empty()) {
        c.work = fs::temp_directory_path() / ("beatrunner_level_check_" + std::to_string(getpid()));
        fs::create_directories(c.work);
        int failed = LevelCheck(c);
        fs::remove_all(c.work);
        return failed > 0 ? 1 : 0;
    }
    if (c.game.empty() || (c.out.empty() == c.check.empty()) || c.level < 1) return Usage();
    {
        const fs::path map = DataFolder(c) / "Maps" / ("Map_" + std::to_string(c.level) + ".json");
        c.marks = Solver::ReadMarks(ReadAll(map));
        c.marks.wantCoins = c.coins;
        if (c.coins && c.marks.coins.empty()) {
            std::cerr << "solver: " << map.string() << " has no secret coins to take\n";
            return 1;
        }
    }
    c.work = fs::temp_directory_path() / ("beatrunner_solver_" + std::to_string(getpid()));
    fs::create_directories(c.work);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Solver::RunStore store;
    Config::Tally tally;
    if (!wholeRuns) c.store = &store;
    c.tally = &tally;
    int batches = 0, runs = 0;
    Solver::BatchRunner runner = [&](const std::vector<Solver::Input>& batch) {
        auto r = RunBatch(c, batch);
        runs += static_cast<int>(batch.size());
        if (++batches % 50 == 0)
            std::fprintf(stderr, "solver: %d batches, %d runs\n", batches, runs);
        return r;
    };
    // Every run is played once: searching and centring come back to inputs played before.
    const Solver::BatchRunner remembered = Solver::Remembering(runner);
    // The windows found are proven by runs played whole.
    Config wholeConfig = c;
    wholeConfig.store = nullptr;
    const Solver::BatchRunner proof = Solver::Remembering(
        [&](const std::vector<Solver::Input>& batch) { return RunBatch(wholeConfig, batch); });
    settings.jobs = c.jobs;
    const auto began = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    // What a phase cost: the runs asked for, how they were told, and the game time played.
    double phaseBegan = 0;
    auto phase = [&](const char* name) {
        std::printf(
            "solver: %s: %d runs asked, %d played (%d of them stopped where they met one "
            "played before), %d told without playing; %.0f game seconds played; %.0f s\n",
            name, tally.asked, tally.played, tally.joined, tally.known, tally.seconds,
            seconds() - phaseBegan);
        tally = {};
        phaseBegan = seconds();
    };
    int disproved = 0;
    auto proven = [&] {
        if (!wholeRuns)
            std::printf("solver: windows proven by runs played whole; %d measured again whole\n",
                        disproved);
    };
    auto first = runner({{}});
    if (first.empty() || !first[0].ok) {
        std::cerr << "solver: the game does not run: " << (first.empty() ? "" : first[0].error)
                  << "\n";
        fs::remove_all(c.work);
        return 1;
    }
    if (!c.check.empty()) {
        Solver::Input presses;
        std::string error;
        std::ifstream in(c.check);
        if (!in || !Solver::ParseReplay(ReadAll(c.check), c.check, presses, &error)) {
            std::cerr << "solver: " << (error.empty() ? "cannot read " + c.check : error) << "\n";
            fs::remove_all(c.work);
            return 2;
        }
        // A replay no player could make is no proof that the level can be played.
        int close = Solver::TooClose(presses, settings.gap);
        if (close >= 0)
            std::fprintf(stderr,
                         "solver: %s: press %d's %s comes less than %.2f s after the "
                         "event before it\n",
                         c.check.c_str(), close / 2 + 1, close % 2 ? "release" : "press",
                         settings.gap);
        auto whole = runner({presses});
        if (whole.empty() || !whole[0].completed) {
            int percent = whole.empty() ? 0 : whole[0].percent;
            std::fprintf(stderr, "solver: %s does not complete level %d%s (it reaches %d%%)\n",
                         c.check.c_str(), c.level, c.coins ? " with every coin" : "", percent);
            fs::remove_all(c.work);
            return 1;
        }
        auto windows = Solver::Windows(remembered, presses, settings, false,
                                       wholeRuns ? nullptr : &proof, &disproved);
        phase("check");
        proven();
        int narrow = Report(windows, c.minWindow);
        PrintFigures(c.level, presses, windows);
        fs::remove_all(c.work);
        return narrow > 0 || close >= 0 ? 1 : 0;
    }
    auto outcome = Solver::Solve(remembered, settings);
    if (!outcome.solved) {
        fs::remove_all(c.work);
        std::fprintf(stderr,
                     "solver: no replay found for level %d after %d runs (furthest %.2f s)\n",
                     c.level, outcome.runs, outcome.furthest);
        return 1;
    }
    std::printf("solver: level %d solved with %zu presses in %d runs (%.0f s); centring them\n",
                c.level, outcome.presses.size(), runs, seconds());
    phase("search");
    const int searchRuns = runs;
    auto windows = Solver::Windows(remembered, outcome.presses, settings, true,
                                   wholeRuns ? nullptr : &proof, &disproved);
    phase("centring");
    proven();
    // Centring moves presses far apart at once; what it leaves is played whole once more, so
    // a replay that no longer completes the level is never written as found.
    Solver::RunResult final;
    if (!Solver::CompletesWhole(proof, outcome.presses, c.marks, &final)) {
        std::fprintf(stderr,
                     "solver: the centred replay no longer completes level %d%s (it reaches "
                     "%d%%); nothing written\n",
                     c.level, c.coins ? " with every coin" : "", final.percent);
        fs::remove_all(c.work);
        return 1;
    }
    fs::remove_all(c.work);
    if (windows.empty() && !outcome.presses.empty()) {
        std::fprintf(stderr, "solver: the replay found stopped completing level %d\n", c.level);
        return 1;
    }
    std::printf("solver: centred in %d runs; %d runs in all, %.0f s\n", runs - searchRuns, runs,
                seconds());
    double least = 1e9;
    for (auto& w : windows) least = std::min(least, w.width());
    std::string header = "Replay of level " + std::to_string(c.level) +
                         (c.coins ? " that takes its secret coins" : "") +
                         ", found by the level solver; every press and release sits within a fixed "
                         "step of the middle of the times that complete the level" +
                         std::string(c.coins ? " with every coin" : "") + " (narrowest " +
                         std::to_string(static_cast<int>(std::lround(least * 100))) +
                         " hundredths of a second).\nOne press per line pair, times in game "
                         "seconds from the first start of play.";
    std::ofstream(c.out) << Solver::ReplayText(outcome.presses, header);
    int narrow = Report(windows, c.minWindow);
    PrintFigures(c.level, outcome.presses, windows);
    std::printf("solver: -> %s\n", c.out.c_str());
    return narrow > 0 ? 1 : 0;
}
