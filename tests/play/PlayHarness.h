#pragma once
// Runs the real game headless through its command line and reads its summary line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Play {

struct RunResult {
    int exitCode = -1;
    std::string out;      // standard output
    std::string summary;  // the last line that is a JSON object
    std::string Field(const std::string& key) const;
    double Number(const std::string& key) const { return std::stod(Field(key)); }
};

// The whole text of a file ("" when it cannot be read).
std::string ReadAll(const std::filesystem::path& file);

// A copy of the packaged data folder at `dest`, to change a file of it: hard links where
// the folders share a disk (the game refuses links that lead out of its data folder, not
// files with two names), copied otherwise.
void CopyPackagedData(const std::filesystem::path& dest);

// The lines of a play trace (--trace), each one JSON object.
std::vector<nlohmann::json> TraceLines(const std::string& file);

// Test courses (tests/courses/<name>.txt): the data folder the build made for one, with
// the course as level 1's map; its replay; and the names of all of them.
std::filesystem::path CourseData(const std::string& name);
std::filesystem::path CourseReplay(const std::string& name);
std::vector<std::string> CourseNames();

// A fresh save folder per test, removed afterwards.
class PlayTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Not headless: a window, on the video driver of the environment (dummy in tests).
    RunResult Game(const std::vector<std::string>& args, bool freshSave = false,
                   bool headless = true);
    std::string WriteFile(const std::string& name, const std::string& text);
    std::filesystem::path dir;
    std::filesystem::path saveDir;
};

}  // namespace Play
