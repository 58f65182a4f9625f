// The item pieces of the level compiler: beats after a speed changer placed at its
// speed, a pointer's angle, the secret coins' numbers and looks, and the errors it
// reports with their lines.
#include "PieceFixture.h"

namespace {

class ItemPiecesTest : public PieceTest::PieceFixture {
protected:
    void SetUp() override {
        MakeRoot("levelc_item_test");
        Write("Datas/ItemData.json", R"({"speeds":{"orangeSpeed":8,"blueSpeed":10,
            "greenSpeed":12,"pinkSpeed":15,"redSpeed":20}})");
        Write("P/End.json", R"({"name":"End"})");
        Write("P/Block.json", R"({"name":"Block"})");
        Write("P/Pad.json", R"({"name":"Pad","components":[{"type":"JumpingPad","pad":1}]})");
        Write("P/Red.json", R"({"name":"Red","components":[{"type":"BoxCollider2D","size":[1,4]},
            {"type":"SpeedControl","speed":4}]})");
        Write("P/Orange.json",
              R"({"name":"Orange","components":[{"type":"SpeedControl","speed":0}]})");
        Write("P/Pointer.json", R"({"name":"Ptr","components":[{"type":"PointerControl"}]})");
        Write("P/Coin.json", R"({"name":"Coin","components":[{"type":"SecretCoinControl"}]})");
        LoadPieces(
            "end P/End h=12\nblock P/Block\npad-yellow P/Pad h=0.4 kind=item\n"
            "speed-red P/Red w=1.6 h=1.4 kind=speed\nspeed-orange P/Orange w=1.6 kind=speed\n"
            "pointer-green P/Pointer w=1.2 h=1.2 kind=pointer\ncoin P/Coin kind=coin\n");
    }
};

TEST_F(ItemPiecesTest, BeatsAfterASpeedChangerArePlacedAtItsSpeed) {
    LevelC::Level level;
    // 120 bpm: half a second a beat; 5 units a beat at speed 10, 10 at speed 20.
    ASSERT_TRUE(
        Compile("2 block\n4 speed-red\n4 block\n6 block\n8 speed-orange\n10 block\n", level))
        << Errors();
    ASSERT_EQ(level.speedChanges.size(), 2u);
    // The red changer's trigger starts 0.3 into its cell (1.6 wide, box 1 wide); the
    // character's front meets it 0.5 ahead of its centre: the speed changes at x 19.8.
    EXPECT_NEAR(level.speedChanges[0].x, 19.8f, 1e-4f);
    EXPECT_NEAR(level.speedChanges[0].seconds, 1.98f, 1e-4f);
    EXPECT_FLOAT_EQ(level.placements[0].x, 10.5f);
    EXPECT_FLOAT_EQ(level.placements[2].x, 20.5f) << "the changer's own beat keeps the old speed";
    // Beat 6: a second after 1.98 s at 20 units a second from 19.8.
    EXPECT_NEAR(level.placements[3].x, 19.8f + 20 * (3 - 1.98f) + 0.5f, 1e-3f);
    // The orange changer (no box: a trigger one unit wide) at beat 8, then beat 10 at 8.
    float orangeLeft = 19.8f + 20 * (4 - 1.98f);
    float orangeX = orangeLeft + 0.8f - 0.5f - 0.5f;
    float orangeT = 4 + (orangeX - orangeLeft) / 20;
    EXPECT_NEAR(level.placements[5].x, orangeX + 8 * (5 - orangeT) + 0.5f, 1e-3f);
    EXPECT_NEAR(level.EndX(), orangeX + 8 * (20 - orangeT), 1e-2f);
}

TEST_F(ItemPiecesTest, PointersTurnByTheirAngleAndCoinsCarryTheirNumberAndLook) {
    LevelC::Level level;
    ASSERT_TRUE(
        Compile("2 pointer-green angle=45 y=2\n3 coin 1 look=silver y=3\n4 coin 2\n"
                "5 coin 3 look=gold\n6 pad-yellow\n",
                level))
        << Errors();
    auto map = nlohmann::json::parse(LevelC::MapJson(level))["children"];
    EXPECT_EQ(map[0]["rotation"], nlohmann::json::array({0, 0, 45}));
    EXPECT_EQ(map[1]["name"], "SecretCoin_1");
    EXPECT_EQ(map[1]["template"], "P/Coin");
    EXPECT_EQ(map[1]["components"][0]["type"], "SecretCoinControl");
    EXPECT_EQ(map[1]["components"][0]["coin"], 1);
    EXPECT_FALSE(map[2].contains("components")) << "the template's own look";
    EXPECT_EQ(map[3]["components"][0]["coin"], 0);
    EXPECT_FALSE(map[4].contains("rotation"));
}

TEST_F(ItemPiecesTest, BadItemLinesAreReportedWithTheirLine) {
    ExpectBadLines({
        {"2 pad-purple\n", 6, "unknown colour 'purple' for a jump pad (yellow)"},
        {"2 ring-blue\n", 6, "unknown colour 'blue' for a jump ring"},
        {"2 pointer-green\n", 6, "'pointer-green' needs its direction: 'angle="},
        {"2 pointer-green angle=up\n", 6, "bad value for 'angle'"},
        {"2 pointer-green angle=400\n", 6, "bad value for 'angle'"},
        {"2 coin 0\n", 6, "secret coin needs its number 1, 2 or 3"},
        {"2 coin 4\n", 6, "secret coin needs its number 1, 2 or 3"},
        {"2 coin 1.5\n", 6, "secret coin needs its number 1, 2 or 3"},
        {"2 coin 2\n3 block\n4 coin 2\n", 8, "secret coin 2 is given twice (first on line 6)"},
        {"2 coin 1 look=bronze\n", 6, "unknown coin look 'bronze' (gold or silver)"},
        {"2 pad-yellow angle=3\n", 6, "option 'angle' does not apply"},
        {"6 block\n4 speed-red\n", 7, "a speed changer must come before the pieces of later beats"},
    });
}

TEST_F(ItemPiecesTest, ItemTemplatesMustBeWhatTheirKindSays) {
    LevelC::PieceTable table;
    std::vector<LevelC::Diagnostic> found;
    EXPECT_FALSE(
        LevelC::LoadPieces("s P/Block kind=speed\np P/Block kind=pointer\n"
                           "c P/Block kind=coin\ni P/Block kind=item\n",
                           "pieces.txt", root.string(), table, found));
    ASSERT_EQ(found.size(), 4u);
    EXPECT_NE(found[0].message.find("needs a SpeedControl"), std::string::npos);
    EXPECT_NE(found[1].message.find("needs a PointerControl"), std::string::npos);
    EXPECT_NE(found[2].message.find("needs a SecretCoinControl"), std::string::npos);
    EXPECT_NE(found[3].message.find("needs a JumpingPad or a JumpingRing"), std::string::npos);
    EXPECT_EQ(found[3].line, 4);
}

}  // namespace
