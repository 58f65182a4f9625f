// Start-up of the whole executable, headless: wall time from launch to the exit after
// the first main-menu frame (the six start-up clips fetched), and the peak resident
// memory of that run and of a run that stays on the menu. Each run starts on an empty
// save folder.
//
//     bench_startup_process [runs]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program; Launch passes it on so the child inherits the
// bench's whole environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The defaults describe a launch that never happened: Launch returns them untouched when the spawn
// fails, and the -1 makes both checks in main reject the run.
struct Run {
    int status = -1;
    double ms = 0;
    long maxRssKb = 0;
    std::string out;
};

// Empties the save folder, spawns the game and blocks until it ends. Standard output goes to a
// file beside the save folder rather than a pipe, so nobody has to drain it while the clock runs.
Run Launch(const std::vector<std::string>& args, const fs::path& save) {
    fs::remove_all(save);
    fs::path outFile = save.string() + ".out";
    std::vector<std::string> all = {BR_GAME_BINARY, "--headless", "--save-dir", save.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of `all`, so it must be complete by now and outlive
    // the spawn.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the resources of this one child, where getrusage would mix in the earlier
    // runs.
    wait4(pid, &status, 0, &usage);
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    // A run ended by a signal has no exit code and counts as -1, like a failed spawn.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.maxRssKb = usage.ru_maxrss;
    std::ifstream in(outFile);
    std::stringstream ss;
    ss << in.rdbuf();
    run.out = ss.str();
    fs::remove(outFile);
    return run;
}

bool OnMenu(const Run& run) { return run.out.find("\"scene\":\"MainMenu\"") != std::string::npos; }

// Needs at least one run, as it reads the first and last sorted times. An even count takes the
// upper middle as median: 30 runs give index 15, the 16th fastest. Memory is the highest peak of
// the runs, not an average.
void Report(const char* what, std::vector<Run>& runs) {
    std::vector<double> ms;
    long rss = 0;
    for (auto& r : runs) {
        ms.push_back(r.ms);
        rss = std::max(rss, r.maxRssKb);
    }
    std::sort(ms.begin(), ms.end());
    double mean = 0;
    for (double m : ms) mean += m / static_cast<double>(ms.size());
    std::printf(
        "%-34s runs %3zu  min %6.1f ms  median %6.1f ms  mean %6.1f ms  max %6.1f ms  "
        "peak RSS %6.1f MB\n",
        what, ms.size(), ms.front(), ms[ms.size() / 2], mean, ms.back(),
        static_cast<double>(rss) / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number parses as 0 and is raised to 1, so both lists get at least one
    // run.
    int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    fs::path save = fs::temp_directory_path() / ("br_bench_startup_" + std::to_string(getpid()));

    // The frame at which the main menu is current; one frame more is its first frame.
    int menuFrame = 0;
    // Each try is a fresh launch one frame longer than the last. If the menu first shows with n =
    // 5, the timed runs use 6 frames.
    for (int n = 1; n <= 120 && !menuFrame; ++n) {
        Run r = Launch({"--frames", std::to_string(n)}, save);
        if (r.status != 0) {
            std::fprintf(stderr, "the game exited with %d\n", r.status);
            return 1;
        }
        if (OnMenu(r)) menuFrame = n;
    }
    if (!menuFrame) {
        std::fprintf(stderr, "the main menu was not reached in 120 frames\n");
        return 1;
    }
    std::string frames = std::to_string(menuFrame + 1);
    std::printf("main menu current after frame %d; timing to the end of frame %s\n", menuFrame,
                frames.c_str());

    std::vector<Run> cold, menu;
    for (int i = 0; i < count; ++i) cold.push_back(Launch({"--frames", frames}, save));
    for (int i = 0; i < std::max(1, count / 10); ++i)
        menu.push_back(Launch({"--seconds", "10"}, save));
    fs::remove_all(save);
    // All runs are checked before anything is reported, so one failure discards the whole result.
    for (auto* runs : {&cold, &menu})
        for (auto& r : *runs)
            if (r.status != 0 || !OnMenu(r)) {
                std::fprintf(stderr, "a run failed (%d): %s\n", r.status, r.out.c_str());
                return 1;
            }
    Report("cold start to first menu frame", cold);
    Report("start-up then 10 s on the menu", menu);
    return 0;
}
