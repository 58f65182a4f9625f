// The portal pieces of the level compiler: a mode portal's corridor from its options, a
// teleport's group, and the errors it reports with their lines.
#include "PieceFixture.h"

namespace {

// Compiles short level bodies with portal pieces and checks the map JSON, or the first error, that
// comes out. SetUp writes templates into a scratch folder and loads a piece table that names them;
// most tests compile against that table, while the last one loads one-line tables of its own. A
// piece's kind in the table decides which options a body line may give it, and the compiler adds
// the corridor or the group to the component that the template already has.
class PortalPiecesTest : public PieceTest::PieceFixture {
protected:
    // The order matters: MakeRoot sets the folder that Write fills, and loading the table checks
    // the templates, so they must exist by then. A failed load is a fatal failure in SetUp, and
    // GoogleTest then skips the test body.
    void SetUp() override {
        MakeRoot("levelc_portal_test");
        Write("P/End.json", R"({"name":"End"})");
        Write("P/Ship.json",
              R"({"name":"Ship","components":[{"type":"ChangeCharaterPortal","portal":1}]})");
        Write("P/Spider.json",
              R"({"name":"Spider","components":[{"type":"ChangeCharaterPortal","portal":6}]})");
        Write("P/Ball.json",
              R"({"name":"Ball","components":[{"type":"ChangeCharaterPortal","portal":2}]})");
        Write("P/Cube.json", R"({"name":"Cube","components":[{"type":"ChangeCharaterPortal"}]})");
        Write("P/In.json", R"({"name":"In","components":[{"type":"TeleportationPortalA"}]})");
        Write("P/Out.json", R"({"name":"Out","components":[{"type":"TeleportationPortalB"}]})");
        Write("P/Up.json",
              R"({"name":"Up","components":[{"type":"GravityPortal","portalMode":1}]})");
        // The h=3 here is the portal's own height; on a body line of a mode portal, h is the
        // corridor's height instead.
        LoadPieces(
            "end P/End h=12\nportal-ship P/Ship w=1.2 h=3 kind=mode\n"
            "portal-cube P/Cube w=1.2 h=3 kind=mode\ngravity-up P/Up w=1.2 h=3 kind=portal\n"
            "teleport-in P/In w=1.2 h=3 kind=teleport\nteleport-out P/Out w=1.2 h=3 "
            "kind=teleport\nportal-spider P/Spider w=1.2 h=3 kind=mode\n"
            "portal-ball P/Ball w=1.2 h=3 kind=mode\n");
    }
};

// The rows with an h fit max = floor + h + 2.5, and fixed is the middle of min and max. For
// floor=-1 h=3 that gives -1 + 3 + 2.5 = 4.5 and (-1 + 4.5) / 2 = 1.75.
TEST_F(PortalPiecesTest, AModePortalCarriesItsCorridor) {
    struct Case {
        const char* line;
        float min, fixed, max;
        bool lock;
    } cases[] = {
        // By default the corridor's floor stays at the level floor, and a closed corridor
        // is 10 high, within the 11 the camera shows.
        {"4 portal-ship\n", 0, 5, 10, true},
        {"4 portal-spider\n", 0, 5, 10, true},
        {"4 portal-ball\n", 0, 5.25f, 10.5f, true},
        {"4 portal-ship floor=2 h=7.5 y=2\n", 2, 7, 12, true},
        {"4 portal-cube\n", 0, 5.75f, 11.5f, false},
        {"4 portal-ship floor=-1 h=3\n", -1, 1.75f, 4.5f, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        nlohmann::json map;
        ASSERT_TRUE(Compile(c.line, &map)) << Errors();
        auto& fix = map[0]["components"][0]["groundFix"];
        EXPECT_EQ(map[0]["components"][0]["type"], "ChangeCharaterPortal");
        EXPECT_FLOAT_EQ(fix["limitYMin"].get<float>(), c.min);
        EXPECT_FLOAT_EQ(fix["fixedPosition"].get<float>(), c.fixed);
        EXPECT_FLOAT_EQ(fix["limitYMax"].get<float>(), c.max);
        EXPECT_EQ(fix["lock_y"].get<bool>(), c.lock);
    }
}

TEST_F(PortalPiecesTest, TeleportsCarryTheirGroup) {
    nlohmann::json map;
    // The children keep the order of the lines, not of the beats: gravity-up at beat 6 is written
    // last and is map[2].
    ASSERT_TRUE(Compile("4 teleport-in group=3\n8 teleport-out group=3 y=2\n6 gravity-up\n", &map))
        << Errors();
    EXPECT_EQ(map[0]["components"][0]["type"], "TeleportationPortalA");
    EXPECT_EQ(map[0]["components"][0]["groupId"], 3);
    EXPECT_EQ(map[1]["components"][0]["type"], "TeleportationPortalB");
    EXPECT_EQ(map[1]["components"][0]["groupId"], 3);
    // The line's y is the portal's bottom and the position is its centre: 2 + 3 / 2 = 3.5.
    EXPECT_FLOAT_EQ(map[1]["position"][1].get<float>(), 3.5f);
    EXPECT_FALSE(map[2].contains("components"));
}

TEST_F(PortalPiecesTest, BadPortalLinesAreReportedWithTheirLine) {
    // With y=14 the portal spans 14 to 17, above a corridor of 0 to 10; with floor=2 the corridor
    // starts at 2 while the portal still stands at 0. An entrance without an exit is reported at
    // the entrance, here the body's second line.
    ExpectBadLines({
        {"4 teleport-in\n", 6, "needs its group"},
        {"4 teleport-out group=x\n", 6, "bad value for 'group'"},
        {"4 teleport-in group=-2\n", 6, "bad value for 'group'"},
        {"4 gravity-up group=1\n", 6, "does not apply"},
        {"4 gravity-up w=2\n", 6, "does not apply"},
        {"4 portal-ship speed=3\n", 6, "does not apply"},
        {"4 teleport-out group=1\n8 teleport-in group=2\n", 7, "group 2 has no exit"},
        {"4 portal-ship h=0\n", 6, "impossible corridor"},
        {"4 portal-ship h=-4\n", 6, "impossible corridor"},
        {"4 portal-ship floor=-3\n", 6, "impossible corridor"},
        {"4 portal-ship floor=25\n", 6, "impossible corridor"},
        {"4 portal-ship y=14\n", 6, "not inside its corridor"},
        {"4 portal-ship floor=2\n", 6, "not inside its corridor"},
        {"4 portal-ship h=abc\n", 6, "bad value for 'h'"},
    });
}

TEST_F(PortalPiecesTest, PortalTemplatesMustBeWhatTheirKindSays) {
    Write("P/Plain.json", R"({"name":"Plain"})");
    Write("P/Odd.json",
          R"({"name":"Odd","components":[{"type":"ChangeCharaterPortal","portal":9}]})");
    for (const char* line :
         {"x P/Plain kind=mode\n", "x P/Plain kind=teleport\n", "x P/Odd kind=mode\n"}) {
        SCOPED_TRACE(line);
        // The qualified call is needed because the fixture's own LoadPieces hides the function,
        // and the local table leaves the fixture's pieces as they were.
        LevelC::PieceTable table;
        std::vector<LevelC::Diagnostic> found;
        EXPECT_FALSE(LevelC::LoadPieces(line, "pieces.txt", root.string(), table, found));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].line, 1);
    }
}

}  // namespace
