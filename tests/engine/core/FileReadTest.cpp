// Reading whole files through SDL's file abstraction, with the checks the file system
// can make before a file is opened.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"

namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("br_fileread_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        auto p = (dir / name).string();
        // The unnamed stream is destroyed at the end of the statement, which closes the file, so
        // the text can be read as soon as the path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    fs::path dir;
};

TEST_F(FileReadTest, ReadsARegularFileWhole) {
    std::string text(200000, 'x');
    // A zero byte in the middle must not end the text: a result cut there would hold 123456 bytes
    // instead of 200000.
    text[123456] = '\0';
    auto bytes = Engine::ReadRegularFile(Write("a.bin", text), 1 << 20);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, text);
}

TEST_F(FileReadTest, RefusesWhatIsNotAFileWithinTheCap) {
    std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Each problem is the part of the message after the path. The limit is printed in whole
    // megabytes, so a cap of 100 bytes shows as 0 MB.
    struct Case {
        std::string path;
        size_t cap;
        std::string problem;
    } cases[] = {
        {"", 100, "no file name"},
        {(dir / "missing").string(), 100, "no such file"},
        {dir.string(), 100, "is a folder, not a file"},
        {fifo, 100, "is not a regular file"},  // refused without blocking on open
        {Write("big", std::string(101, 'b')), 100, "larger than the limit of 0 MB"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Engine::ReadRegularFile(c.path, c.cap, &error)) << c.path;
        EXPECT_EQ(error, c.path + ": " + c.problem);
    }
    // The cap is inclusive: 100 bytes pass a cap of 100, while 101 were refused above.
    EXPECT_TRUE(Engine::ReadRegularFile(Write("fits", std::string(100, 'f')), 100));
}

TEST_F(FileReadTest, ExistenceIsAskedWithoutOpening) {
    std::string fifo = (dir / "pipe").string();
    // Opening a pipe for reading blocks until a writer appears, so a check that opened it would
    // hang here. The pipe counts as existing although ReadRegularFile refuses it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(Engine::PathExists(fifo));
    EXPECT_TRUE(Engine::PathExists(Write("f", "1")));
    EXPECT_FALSE(Engine::PathExists((dir / "none").string()));
}

}  // namespace
