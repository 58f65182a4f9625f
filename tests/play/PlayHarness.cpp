/*
 * Runs the game binary as a child process for the play tests and turns its output into values they
 * can check. Each test gets its own temporary folder, which holds its input files, save folder and
 * captured stderr until teardown deletes it. A run's stdout yields a one-line JSON summary for
 * field lookups, while traces are read back from files the game wrote.
 */
#include "PlayHarness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace Play {

// Searches the text rather than parsing it, so the summary must have no space after the colon. In
// {"scene":"Home","t":3.5}, scene gives Home without its quotes and t gives 3.5, cut at the comma
// or brace. An absent key gives an empty string.
std::string RunResult::Field(const std::string& key) const {
    std::string needle = "\"" + key + "\":";
    auto at = summary.find(needle);
    if (at == std::string::npos) return "";
    at += needle.size();
    if (at < summary.size() && summary[at] == '"') {
        auto end = summary.find('"', at + 1);
        return summary.substr(at + 1, end - at - 1);
    }
    auto end = summary.find_first_of(",}", at);
    return summary.substr(at, end - at);
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<nlohmann::json> TraceLines(const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::filesystem::path CourseData(const std::string& name) {
    return std::filesystem::path(BR_COURSES_DIR) / name;
}

std::filesystem::path CourseReplay(const std::string& name) {
    return std::filesystem::path(BR_COURSE_SOURCES) / (name + ".replay");
}

std::vector<std::string> CourseNames() {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(BR_COURSE_SOURCES, ec))
        if (e.path().extension() == ".txt" && e.path().stem() != "CMakeLists")
            names.push_back(e.path().stem().string());
    // Directory iteration has no defined order; sorting makes the list the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

void CopyPackagedData(const std::filesystem::path& dest) {
    namespace fs = std::filesystem;
    std::error_code linked;
    fs::copy(BR_PACKAGED_DATA, dest,
             fs::copy_options::recursive | fs::copy_options::create_hard_links, linked);
    // Linking fails across file systems, for one. The partial tree goes first, because a plain
    // copy reports an error on files that already exist.
    if (linked) {
        fs::remove_all(dest);
        fs::copy(BR_PACKAGED_DATA, dest, fs::copy_options::recursive);
    }
}

void PlayTest::SetUp() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests running in parallel out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          (std::string("br_play_") + std::to_string(::getpid()) + "_" + info->test_suite_name() +
           "_" + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    saveDir = dir / "save";
}

void PlayTest::TearDown() { std::filesystem::remove_all(dir); }

std::string PlayTest::WriteFile(const std::string& name, const std::string& text) {
    auto p = dir / name;
    std::ofstream(p) << text;
    return p.string();
}

RunResult PlayTest::Game(const std::vector<std::string>& args, bool freshSave, bool headless) {
    if (freshSave) std::filesystem::remove_all(saveDir);
    std::string cmd = std::string("'") + BR_GAME_BINARY + (headless ? "' --headless" : "'") +
                      " --save-dir '" + saveDir.string() + "'";
    for (auto& a : args) cmd += " '" + a + "'";
    cmd += " 2>" + (dir / "stderr.txt").string();
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    // The loop above has read to the end of the output, so the child cannot be stuck on a full
    // pipe while this waits.
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty() && line.front() == '{') r.summary = line;
    return r;
}

}  // namespace Play
