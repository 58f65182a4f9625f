/*
 * Exercises the level compiler from piece table to finished map, mostly through its library calls
 * and once through the built program. The fixture fills a temporary folder with tiny templates.
 * LoadPieces checks a table against that folder, CompileLevel uses the resulting pieces and a
 * tempo text to fill a Level, and MapJson or FindLowGaps reads that Level. Pieces therefore have
 * to be loaded before a level is compiled. Tests that compile several times share one diagnostics
 * list, so they clear it before looking at its first entry. The shipped levels are checked without
 * the fixture, as they need no temporary folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LevelSource.h"
#include "tests/fixtures/Mutate.h"

namespace {

namespace fs = std::filesystem;

// The title has to match the title line of a level source, since that is how a level finds its
// entry here. At 120 bpm a beat lasts 0.5 s, so the 60 s track holds 120 beats, well beyond the 40
// used below.
const char* kTempo = R"({"levels":[{"title":"Test Track","bpm":120,"firstBeat":0,"duration":60}]})";

// Gives each test its own templates, piece table and diagnostics. GoogleTest builds a new fixture
// object per test, so nothing loaded by one test is visible in another.
class LevelSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Within one process the tests run in turn, so they can reuse the same path.
        root = fs::temp_directory_path() / ("levelc_test_" + std::to_string(::getpid()));
        fs::create_directories(root / "Blocks");
        Write("Blocks/Spike.json", R"({"name":"Spike"})");
        Write("Blocks/Block.json", R"({"name":"Block"})");
        // Cut off after the key on purpose: the file exists but is not valid JSON, which is a
        // different error from a missing template.
        Write("Blocks/Broken.json", R"({"name":)");
        Write("Blocks/Color.json", R"({"name":"Color"})");
        Write("Blocks/End.json", R"({"name":"End"})");
    }
    // Runs after a failed ASSERT in the test body too, so a failing test still removes its folder.
    void TearDown() override { fs::remove_all(root); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the compiler reads it. No folders are created here: the parent of the path must
    // already exist.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    // Covers the table forms the level tests need: a piece with default size, explicit sizes, a
    // colour trigger, and a coin whose dash means it has no template. The caller must assert the
    // result, as later compiles depend on the loaded pieces.
    bool LoadGoodPieces() {
        return LevelC::LoadPieces(
            "spike Blocks/Spike\nblock Blocks/Block w=1 h=1\ncolor Blocks/Color h=12 kind=color\n"
            "coin - kind=coin\nend Blocks/End h=12\n",
            "pieces.txt", root.string(), pieces, diags);
    }
    fs::path root;
    LevelC::PieceTable pieces;
    // Filled by both LoadPieces and CompileLevel. Clear it between calls when diags[0] is to be
    // checked, or an earlier message may be read instead.
    std::vector<LevelC::Diagnostic> diags;
};

const char* kHeader = "level 1\ntitle Test Track\nspeed 10\nlag 0\nlength 40\n";

TEST_F(LevelSourceTest, PlacesPiecesOnBeatsAndEndsTheMap) {
    ASSERT_TRUE(LoadGoodPieces());
    LevelC::Level level;
    std::string src = std::string(kHeader) +
                      "# a comment\n4 spike\n8 block w=3 y=1 dx=-0.5\n10 color obj #ff0000 t=2\n"
                      "12 coin 2 y=4\n";
    ASSERT_TRUE(LevelC::CompileLevel(src, "l.txt", pieces, kTempo, level, diags))
        << (diags.empty() ? "" : diags[0].Text());
    // 120 bpm at 10 units per second: 5 units a beat.
    ASSERT_EQ(level.placements.size(), 1u + 3u + 1u + 1u + 1u);
    // Positions are centres: beat 4 starts at x 20, and half of the one-unit cell makes 20.5. The
    // same half cell lifts a piece on the floor to y 0.5.
    EXPECT_FLOAT_EQ(level.placements[0].x, 20.5f);
    EXPECT_FLOAT_EQ(level.placements[0].y, 0.5f);
    // w=3 becomes three placements, indices 1 to 3. Beat 8 starts at 40, the half cell adds 0.5
    // and dx=-0.5 takes it away, so the centres are 40, 41 and 42.
    EXPECT_FLOAT_EQ(level.placements[1].x, 40.0f);
    EXPECT_FLOAT_EQ(level.placements[3].x, 42.0f);
    EXPECT_FLOAT_EQ(level.placements[3].y, 1.5f);
    // Index 5 follows the spike, the three blocks and the colour trigger. With no template in the
    // table, the coin is identified by its name alone.
    EXPECT_EQ(level.placements[5].name, "SecretCoin_2");
    EXPECT_EQ(level.placements[5].templatePath, "");
    EXPECT_EQ(level.placements.back().templatePath, "Blocks/End");
    // The end piece is added without a line in the source. It stands at 40 beats times 5 units,
    // with no half cell added.
    EXPECT_FLOAT_EQ(level.placements.back().x, 200.0f);

    auto map = nlohmann::json::parse(LevelC::MapJson(level));
    EXPECT_EQ(map["name"], "Map_1");
    auto& trigger = map["children"][4];
    EXPECT_EQ(trigger["template"], "Blocks/Color");
    EXPECT_EQ(trigger["components"][0]["type"], "ColorTrigger");
    EXPECT_EQ(trigger["components"][0]["colorType"], 3);
    // The red byte ff, 255, is scaled to 1.0, and t=2 arrives as the easing time in the same
    // component.
    EXPECT_EQ(trigger["components"][0]["color"][0], 1.0);
    EXPECT_EQ(trigger["components"][0]["easeSettings"]["Time"], 2.0);
}

TEST_F(LevelSourceTest, GapsLowerThanACharacterAreWarnedAboutWithTheirLines) {
    Write("Blocks/Ground.json",
          R"({"name":"Ground","tag":"ground","components":[{"type":"BoxCollider2D"}]})");
    Write(
        "Blocks/Ghost.json",
        R"({"name":"Ghost","tag":"ground","components":[{"type":"BoxCollider2D","isTrigger":true}]})");
    ASSERT_TRUE(LevelC::LoadPieces(
        "ground Blocks/Ground\nghost Blocks/Ghost\nspike Blocks/Spike\nend Blocks/End h=12\n",
        "pieces.txt", root.string(), pieces, diags));
    // A piece is solid here when its template has the ground tag and a box that is not a trigger.
    // The ghost has the tag but a trigger box, and the spike has neither tag nor box.
    EXPECT_TRUE(pieces.Find("ground")->solid);
    EXPECT_FALSE(pieces.Find("ghost")->solid);
    EXPECT_FALSE(pieces.Find("spike")->solid);
    std::string src = std::string(kHeader) +
                      "4 ground w=4 y=1\n"     // line 6: a shelf 1 above the floor: room enough
                      "4 ground w=4 y=2.55\n"  // line 7: 0.55 over the shelf
                      "12 ground w=2 y=0.5\n"  // line 8: 0.5 over the floor
                      "16 ground y=2.2\n"      // line 9: high enough
                      "20 ghost y=0.5\n"       // line 10: a trigger is no obstacle
                      "24 ground y=0\n";       // line 11: on the floor
    LevelC::Level level;
    ASSERT_TRUE(LevelC::CompileLevel(src, "gaps.txt", pieces, kTempo, level, diags))
        << (diags.empty() ? "" : diags[0].Text());
    auto warnings = LevelC::FindLowGaps(level, "gaps.txt", 1);
    ASSERT_EQ(warnings.size(), 2u);
    // The floor gap comes first although its line and its x are the later ones, so the warnings
    // follow neither source order nor position.
    EXPECT_EQ(warnings[0].line, 8);
    EXPECT_NE(warnings[0].message.find("gap of 0.50"), std::string::npos) << warnings[0].message;
    EXPECT_NE(warnings[0].message.find("the floor"), std::string::npos);
    EXPECT_EQ(warnings[1].line, 7);
    EXPECT_NE(warnings[1].message.find("gap of 0.55"), std::string::npos) << warnings[1].message;
    EXPECT_NE(warnings[1].message.find("x 20.00 to 24.00"), std::string::npos)
        << warnings[1].message;
    EXPECT_NE(warnings[1].message.find("line 6"), std::string::npos);
    EXPECT_NE(warnings[1].Text().find("gaps.txt:7: "), std::string::npos);
}

// The line counts from 1 over the whole text handed to the parser, header included. The message is
// only a part that must occur in the reported one.
struct BadCase {
    const char* body;
    int line;
    const char* message;
};

TEST_F(LevelSourceTest, BadLevelLinesAreReportedWithFileAndLine) {
    ASSERT_TRUE(LoadGoodPieces());
    // The map's edge applies to a whole row, not just its start: beat 39 is x 195, so five blocks
    // shifted by 0.9 reach 200.9, past the end at 200.
    const BadCase cases[] = {
        {"4 spkie\n", 6, "unknown piece 'spkie'"},
        {"4 spike\n50 spike\n", 7, "piece outside the map"},
        {"-1 spike\n", 6, "piece outside the map"},
        {"4 spike y=40\n", 6, "piece outside the map"},
        {"4 spike y=-3\n", 6, "piece outside the map"},
        {"39 block w=5 dx=0.9\n", 6, "piece outside the map"},
        {"4.5 spike\n", 6, "falls between beats"},
        {"4 spike y=high\n", 6, "bad value for 'y'"},
        {"4 spike t=1\n", 6, "option 't' does not apply"},
        {"4 color obj red\n", 6, "bad colour 'red'"},
        {"4 color sky #ffffff\n", 6, "unknown colour group 'sky'"},
        {"4 coin 7\n", 6, "secret coin needs its number"},
        {"wobble 3\n", 6, "unknown piece or setting 'wobble'"},
    };
    for (const auto& c : cases) {
        diags.clear();
        LevelC::Level level;
        EXPECT_FALSE(LevelC::CompileLevel(std::string(kHeader) + c.body, "lvl.txt", pieces, kTempo,
                                          level, diags))
            << c.body;
        // Has to be an ASSERT, because the lines after it read diags[0].
        ASSERT_FALSE(diags.empty()) << c.body;
        EXPECT_EQ(diags[0].file, "lvl.txt") << c.body;
        EXPECT_EQ(diags[0].line, c.line) << c.body;
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos)
            << c.body << " -> " << diags[0].Text();
    }
    // An offset between beats said on purpose.
    diags.clear();
    // dx=0 moves nothing, but its presence is what makes beat 4.5 acceptable; the same line
    // without it is refused in the table above.
    LevelC::Level level;
    EXPECT_TRUE(LevelC::CompileLevel(std::string(kHeader) + "4.5 spike dx=0\n", "lvl.txt", pieces,
                                     kTempo, level, diags));
}

TEST_F(LevelSourceTest, HeaderProblemsAreReported) {
    ASSERT_TRUE(LoadGoodPieces());
    LevelC::Level level;
    EXPECT_FALSE(LevelC::CompileLevel("level 1\ntitle Other Song\nlength 10\n", "h.txt", pieces,
                                      kTempo, level, diags));
    ASSERT_FALSE(diags.empty());
    EXPECT_EQ(diags[0].Text(), "h.txt:2: no track titled 'Other Song' in the tempo file");

    // The starting mode goes on the map's root; without the line the level record decides.
    diags.clear();
    LevelC::Level ship;
    ASSERT_TRUE(LevelC::CompileLevel(std::string(kHeader) + "mode ship\n", "m.txt", pieces, kTempo,
                                     ship, diags));
    auto shipMap = nlohmann::json::parse(LevelC::MapJson(ship));
    EXPECT_EQ(shipMap["components"][0]["type"], "LevelStartMode");
    EXPECT_EQ(shipMap["components"][0]["mode"], 1);
    LevelC::Level plain;
    ASSERT_TRUE(LevelC::CompileLevel(kHeader, "p.txt", pieces, kTempo, plain, diags));
    EXPECT_FALSE(nlohmann::json::parse(LevelC::MapJson(plain)).contains("components"));
    EXPECT_FALSE(LevelC::CompileLevel(std::string(kHeader) + "mode plane\n", "m.txt", pieces,
                                      kTempo, ship, diags));
    ASSERT_FALSE(diags.empty());
    EXPECT_EQ(diags.back().Text(),
              "m.txt:6: unknown mode 'plane' (cube, ship, ball, ufo, wave, robot or spider)");

    diags.clear();
    LevelC::Level early;
    EXPECT_FALSE(LevelC::CompileLevel("3 spike\nlevel 1\ntitle Test Track\nlength 10\n", "e.txt",
                                      pieces, kTempo, early, diags));
    ASSERT_FALSE(diags.empty());
    EXPECT_EQ(diags[0].line, 1);
}

// Numbers beyond what a level can hold and tempo entries of the wrong kind are reported
// on their line rather than giving a broken map or stopping the compiler.
TEST_F(LevelSourceTest, ExtremeNumbersAndOddTempoEntriesAreReported) {
    ASSERT_TRUE(LoadGoodPieces());
    const std::string song = "level 1\ntitle Test Track\nlength 40\n";
    struct Case {
        std::string tempo, body;
        int line;
        const char* message;
    } cases[] = {
        {R"({"levels":[{"title":7},{"title":"Test Track","bpm":"fast"}]})", "", 2,
         "has no usable bpm"},
        {R"({"levels":[{"title":"Test Track","bpm":1e-300}]})", "", 2, "has no usable bpm"},
        {R"({"levels":[{"title":"Test Track","bpm":120,"firstBeat":"soon"}]})", "", 2,
         "has no usable firstBeat"},
        {kTempo, "level 1e30\n", 4, "the level number must be 1 or more"},
        {kTempo, "speed 1e300\n", 4, "'speed' needs a number"},
        {kTempo, "speed 3e38\n4 spike\n", 5, "piece outside the map"},
        {kTempo, "4 block w=1e12\n", 4, "bad value for 'w'"},
    };
    for (const auto& c : cases) {
        diags.clear();
        LevelC::Level level;
        EXPECT_FALSE(LevelC::CompileLevel(song + c.body, "x.txt", pieces, c.tempo, level, diags))
            << c.body;
        ASSERT_FALSE(diags.empty()) << c.body;
        EXPECT_EQ(diags[0].line, c.line) << c.body << " -> " << diags[0].Text();
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos)
            << c.body << " -> " << diags[0].Text();
    }
}

TEST_F(LevelSourceTest, BadPieceTableLinesAreReported) {
    // These bodies have no header, so lines count from 1. A repeated name is reported at its
    // second use.
    const BadCase cases[] = {
        {"spike Blocks/Spike\nrock Blocks/Rock\n", 2, "cannot read template 'Blocks/Rock'"},
        {"broken Blocks/Broken\n", 1, "not a readable template"},
        {"up ../secret\n", 1, "leaves the data folder"},
        {"spike Blocks/Spike\nspike Blocks/Block\n", 2, "defined twice"},
        {"spike Blocks/Spike w=0\n", 1, "must be a positive number"},
        {"spike\n", 1, "expected 'name template"},
    };
    for (const auto& c : cases) {
        diags.clear();
        // A new table per case, so names from one case cannot reach the next.
        LevelC::PieceTable table;
        EXPECT_FALSE(LevelC::LoadPieces(c.body, "pieces.txt", root.string(), table, diags));
        ASSERT_FALSE(diags.empty()) << c.body;
        EXPECT_EQ(diags[0].line, c.line) << c.body;
        EXPECT_NE(diags[0].message.find(c.message), std::string::npos)
            << c.body << " -> " << diags[0].Text();
    }
}

// The tool itself stops with a failure status and the place of the error, writing no map.
TEST_F(LevelSourceTest, CompilerExitsWithTheErrorPlace) {
    Write("pieces.txt", "spike Blocks/Spike\nend Blocks/End\n");
    Write("tempo.json", kTempo);
    Write("level_1.txt", std::string(kHeader) + "4 spike\n5 wall\n");
    Write("level_2.txt", std::string(kHeader) + "4 spike\n");  // also level 1
    Write("level_3.txt", std::string(kHeader) + "4 spike\n");
    const struct {
        std::vector<const char*> sources;
        std::string error;
    } cases[] = {
        {{"level_1.txt"}, "level_1.txt:7: unknown piece 'wall'"},
        {{"level_3.txt", "level_2.txt"},
         "level_2.txt: level 1 is also defined in " + (root / "level_3.txt").string()},
    };
    for (const auto& c : cases) {
        // Clears the output of the previous round, so a map found afterwards can only come from
        // this run.
        fs::remove_all(root / "out");
        std::string cmd = std::string(LEVELC_BINARY) + " --pieces " +
                          (root / "pieces.txt").string() + " --templates " + root.string() +
                          " --tempo " + (root / "tempo.json").string() + " --out " +
                          (root / "out").string();
        for (const char* src : c.sources) cmd.append(" ").append((root / src).string());
        // popen captures standard output only, so error output is joined to it for the message
        // check.
        cmd.append(" 2>&1");
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[256];
        while (fgets(buf, sizeof buf, p)) output += buf;
        // Called after the output is read to its end. The result is a wait status rather than the
        // bare exit code, so it is compared with zero only.
        int status = pclose(p);
        EXPECT_NE(status, 0) << c.error;
        EXPECT_NE(output.find(c.error), std::string::npos) << output;
        // In the second case level_3.txt is valid by itself, yet its map must be absent too: one
        // bad source keeps the whole run from writing Map_1.
        EXPECT_FALSE(fs::exists(root / "out" / "Maps" / "Map_1.json")) << c.error;
    }
}

// The shipped level sources compile against the shipped pieces and templates.
TEST(LevelSources, ShippedLevelsCompile) {
    std::string data = LEVELC_SOURCES;
    std::ifstream pf(data + "/levels/pieces.txt");
    std::stringstream ps;
    ps << pf.rdbuf();
    LevelC::PieceTable pieces;
    std::vector<LevelC::Diagnostic> diags;
    ASSERT_TRUE(LevelC::LoadPieces(ps.str(), "pieces.txt", data + "/files", pieces, diags))
        << diags[0].Text();
    std::ifstream lf(data + "/levels/level_1.txt");
    std::stringstream ls;
    ls << lf.rdbuf();
    LevelC::Level level;
    const char* tempo =
        R"({"levels":[{"title":"First Pulse","bpm":124,"firstBeat":0,"duration":77.0484}]})";
    ASSERT_TRUE(LevelC::CompileLevel(ls.str(), "level_1.txt", pieces, tempo, level, diags))
        << diags[0].Text();
    // A level of 60 to 90 seconds at its speed that ends inside its track.
    float seconds = level.EndX() / level.speed;
    EXPECT_GE(seconds, 60.0f);
    EXPECT_LE(seconds, 90.0f);
    // At 124 bpm the 77.0484 s track holds about 159.2 beats, so 159 is the longest whole number
    // of beats that passes.
    EXPECT_LE(level.lengthBeats * 60 / level.tempo.bpm, level.tempo.duration);
}

}  // namespace

// Damaged sources, piece tables and tempo files compile to a map or fail with the file
// (and the line, for a line's fault); never a crash.
TEST_F(LevelSourceTest, MutatedSourcesGiveAMapOrAPlacedError) {
    const std::string table =
        "spike Blocks/Spike\nblock Blocks/Block w=1 h=1\ncolor Blocks/Color h=12 kind=color\n"
        "coin - kind=coin\nend Blocks/End h=12\n";
    const std::string src = std::string(kHeader) +
                            "# a comment\n4 spike\n8 block w=3 y=1 dx=-0.5\n10 color obj #ff0000 "
                            "t=2\n12 coin 2 y=4\n20 spike dx=0.25\n";
    Fixture::Mutator mutate("0123456789.-e +#=\n\tspikeblockcolorwhydxt:coinlevelengthr");
    Fixture::Mutator mutateTempo(Fixture::kJsonAlphabet);
    int compiled = 0;
    for (int i = 0; i < 3000; ++i) {
        // Multiples of 35, starting with round 0, damage both texts. The level source is mutated
        // in every round that gets past the table, so most rounds test it against an intact table
        // and tempo.
        const bool damageTable = i % 5 == 0, damageTempo = i % 7 == 0;
        diags.clear();
        // The fixture's table outlives a round, so it is emptied to keep pieces of an earlier,
        // differently damaged table out of this one.
        pieces = {};
        const std::string t = damageTable ? mutate(table) : table;
        const std::string tempo = damageTempo ? mutateTempo(kTempo) : std::string(kTempo);
        if (!LevelC::LoadPieces(t, "pieces.txt", root.string(), pieces, diags)) {
            ASSERT_FALSE(diags.empty());
            EXPECT_EQ(diags[0].file, "pieces.txt");
            // A refused table ends the round, since there are no usable pieces to compile with.
            continue;
        }
        // Drops whatever loading left behind, so that the entry checked below comes from
        // CompileLevel.
        diags.clear();
        LevelC::Level level;
        if (LevelC::CompileLevel(mutate(src), "l.txt", pieces, tempo, level, diags)) {
            ++compiled;
            // With exceptions turned off, bad JSON gives a discarded value that is not an object,
            // so it fails the check below instead of throwing out of the test.
            auto map = nlohmann::json::parse(LevelC::MapJson(level), nullptr, false);
            EXPECT_TRUE(map.is_object());
        } else {
            ASSERT_FALSE(diags.empty());
            // Only asks for some file name, because the fault may be in the tempo text rather than
            // in l.txt.
            EXPECT_FALSE(diags[0].file.empty());
        }
    }
    // Without this the test could pass with every source refused and no map ever checked.
    EXPECT_GT(compiled, 0);
}
