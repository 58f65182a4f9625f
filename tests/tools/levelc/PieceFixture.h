#pragma once
// What the compiler's piece tests share: a scratch folder of templates, the piece table
// read from it, compiling a body after a fixed header, and a table of bad lines checked
// for their file, line and message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace PieceTest {

inline const char* const kTempo =
    R"({"levels":[{"title":"Test Track","bpm":120,"firstBeat":0,"duration":60}]})";
// Five lines: a body's first line is line 6.
inline const char* const kHeader = "level 1\ntitle Test Track\nspeed 10\nlag 0\nlength 40\n";

struct BadLine {
    const char* body;
    int line;
    const char* says;  // a part of the message
};

class PieceFixture : public ::testing::Test {
protected:
    // The scratch folder, named `name` and this process.
    void MakeRoot(const std::string& name) {
        root = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    void LoadPieces(const std::string& table) {
        ASSERT_TRUE(LevelC::LoadPieces(table, "pieces.txt", root.string(), pieces, diags))
            << Errors();
    }
    bool Compile(const std::string& body, LevelC::Level& level) {
        diags.clear();
        return LevelC::CompileLevel(kHeader + body, "l.txt", pieces, kTempo, level, diags);
    }
    // Compiles `body` after the header; the map's children as JSON.
    bool Compile(const std::string& body, nlohmann::json* map = nullptr) {
        LevelC::Level level;
        bool ok = Compile(body, level);
        if (ok && map) *map = nlohmann::json::parse(LevelC::MapJson(level))["children"];
        return ok;
    }
    std::string Errors() const {
        std::string s;
        for (auto& d : diags) s += d.Text() + "\n";
        return s;
    }
    // Each body fails to compile, and the first problem names its file and line.
    void ExpectBadLines(const std::vector<BadLine>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.body);
            EXPECT_FALSE(Compile(c.body));
            ASSERT_FALSE(diags.empty());
            EXPECT_EQ(diags[0].file, "l.txt");
            EXPECT_EQ(diags[0].line, c.line) << Errors();
            EXPECT_NE(diags[0].message.find(c.says), std::string::npos) << Errors();
        }
    }
    std::filesystem::path root;
    LevelC::PieceTable pieces;
    std::vector<LevelC::Diagnostic> diags;
};

}  // namespace PieceTest
