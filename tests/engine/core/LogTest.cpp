/*
 * Exercises the file side of the logger: what reaches the file while the console log is off, how
 * files rotate on opening and on growth, and what a missing folder does. The logger is state
 * shared by the whole process, so the fixture closes its file and switches logging back on after
 * each test. Files are read back by rotation number, where 0 is the newest.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("br_log_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetEnabled(true);
        fs::remove_all(dir);
    }
    // A file that does not exist gives an empty string, so a search in it simply finds nothing.
    std::string Read(int n) {
        std::ifstream in(Log::RotatedPath(dir.string(), "game", n));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int Files() {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".log";
        return n;
    }
    fs::path dir;
};
}  // namespace

TEST_F(LogFileTest, KeepsWarningsAndErrorsWhenTheConsoleLogIsOff) {
    ASSERT_TRUE(Log::OpenFile(dir.string(), "game"));
    EXPECT_EQ(Log::FilePath(), Log::RotatedPath(dir.string(), "game", 0));
    Log::Info("shown info");
    Log::SetEnabled(false);
    Log::Info("hidden info");
    Log::Warning("a warning");
    Log::Error("an error");
    Log::FileOnly("error", "told the player");
    // The log file is still open here, so the lines are seen only if the logger has already
    // flushed them.
    std::string text = Read(0);
    EXPECT_NE(text.find("[info] shown info"), std::string::npos);
    EXPECT_EQ(text.find("hidden info"), std::string::npos);
    EXPECT_NE(text.find("[warning] a warning"), std::string::npos);
    EXPECT_NE(text.find("[error] an error"), std::string::npos);
    EXPECT_NE(text.find("[error] told the player"), std::string::npos);
}

TEST_F(LogFileTest, EachOpeningRotatesAndKeepsAFewFiles) {
    for (int run = 0; run < 5; ++run) {
        ASSERT_TRUE(Log::OpenFile(dir.string(), "game"));
        Log::Error("run " + std::to_string(run));
        Log::CloseFile();
    }
    // Five openings leave the newest file as number 0, so run 4 is in 0, run 3 in 1 and run 2 in
    // 2, and the older runs are gone.
    EXPECT_EQ(Files(), Log::kKeptFiles);
    EXPECT_NE(Read(0).find("run 4"), std::string::npos);
    EXPECT_NE(Read(1).find("run 3"), std::string::npos);
    EXPECT_NE(Read(2).find("run 2"), std::string::npos);
    EXPECT_EQ(Read(0).find("run 3"), std::string::npos);
}

TEST_F(LogFileTest, AFileThatGrowsPastItsCapIsRotated) {
    ASSERT_TRUE(Log::OpenFile(dir.string(), "game"));
    const std::string line(1000, 'x');
    // The message text alone comes to about three times the cap, so the file must rotate more than
    // once.
    const int lines = static_cast<int>(3 * Log::kMaxFileBytes / line.size());
    for (int i = 0; i < lines; ++i) Log::Error(line);
    Log::Error("last line");
    Log::CloseFile();
    EXPECT_EQ(Files(), Log::kKeptFiles);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_LE(fs::file_size(e.path()), Log::kMaxFileBytes + 2 * line.size()) << e.path();
    EXPECT_NE(Read(0).find("last line"), std::string::npos);
}

TEST_F(LogFileTest, AFolderThatCannotBeWrittenLeavesTheConsoleLog) {
    std::string error;
    EXPECT_FALSE(Log::OpenFile((dir / "missing").string(), "game", &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    // With no file open the path is empty, and the error logged next must still go through without
    // one.
    EXPECT_EQ(Log::FilePath(), "");
    Log::Error("still fine");
}
