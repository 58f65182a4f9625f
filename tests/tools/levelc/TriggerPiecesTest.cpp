// The trigger pieces of the level compiler: move triggers linked by name to the objects
// of the piece lines after them, effect, transition and camera values, a spinner's speed,
// and the errors they report with their lines.
#include "PieceFixture.h"

namespace {

// Compiles short level bodies with trigger pieces and checks the components that the compiler
// writes for them. SetUp gives each template nothing but a name, so a component seen in the map
// comes from the piece's kind and its line, not from the template. Move triggers are tied to their
// objects by generated names, which Named looks up; the other pieces are found by their place
// among the children, which follows the order of the lines. The last test feeds in bad lines and
// checks the first problem reported.
class TriggerPiecesTest : public PieceTest::PieceFixture {
protected:
    // The templates are written before the table that names them is loaded. The loop's names must
    // match the T/ paths in the table.
    void SetUp() override {
        MakeRoot("levelc_trigger_test");
        for (std::string n :
             {"End", "Block", "Move", "Effect", "Transition", "Spin", "Color", "Camera"})
            Write("T/" + n + ".json", "{\"name\":\"" + n + "\"}");
        LoadPieces(
            "end T/End h=12\nblock T/Block\nmove T/Move h=12 kind=move\n"
            "effect T/Effect h=12 kind=effect\ntransition T/Transition h=12 kind=transition\n"
            "rotate T/Spin kind=rotate\ncolor T/Color h=12 kind=color\n"
            "camera T/Camera h=12 kind=camera\n");
    }
    // Returns a pointer into the given map, or null if no child has the name. The pointer is no
    // longer valid once the map is assigned again, as the next Compile does.
    static const nlohmann::json* Named(const nlohmann::json& map, const std::string& name) {
        for (auto& c : map)
            if (c.value("name", "") == name) return &c;
        return nullptr;
    }
};

// A move takes the objects of the next n object lines (other pieces between do not
// count); each object gets a trigger of its own at the move's place.
TEST_F(TriggerPiecesTest, AMoveTriggerMovesTheObjectsOfTheLinesAfterIt) {
    // n counts lines, not objects. With n=2 the move takes the line "block w=2", which makes two
    // objects, and the line "block y=1", which makes one; the colour line between is skipped. That
    // gives Moved_0 to Moved_2.
    nlohmann::json map;
    ASSERT_TRUE(
        Compile("2 move axis=x distance=2.5 t=0.4 n=2\n3 color obj #ff0000\n"
                "4 block w=2\n5 block y=1\n6 block\n",
                &map))
        << Errors();
    for (int k = 0; k < 3; ++k) {
        auto* obj = Named(map, "Moved_" + std::to_string(k));
        auto* trig = Named(map, "MoveTrigger_" + std::to_string(k));
        // Stops here if either lookup gave null, since both pointers are followed below.
        ASSERT_TRUE(obj && trig) << map.dump();
        EXPECT_EQ((*obj)["components"][0]["type"], "ObjMove");
        auto& m = (*trig)["components"][0];
        EXPECT_EQ(m["type"], "MoveControl");
        EXPECT_EQ(m["obj"], "../Moved_" + std::to_string(k));
        EXPECT_EQ(m["drection"], 1);
        EXPECT_FLOAT_EQ(m["distance"].get<float>(), 2.5f);
        EXPECT_FLOAT_EQ(m["easeSettings"]["Time"].get<float>(), 0.4f);
        // The three triggers share the move's own place: beat 2 is 1 second, which at speed 10 is
        // x 10, and the centre lies 0.5 further.
        EXPECT_FLOAT_EQ((*trig)["position"][0].get<float>(), 10.5f);  // beat 2 at 120 bpm
    }
    EXPECT_EQ(Named(map, "Moved_3"), nullptr) << "the block of beat 6 is not moved";
    // A bare move takes one line of objects, with direction value 0 and distance 1.
    ASSERT_TRUE(Compile("2 move\n4 block\n", &map)) << Errors();
    auto& m = (*Named(map, "MoveTrigger_0"))["components"][0];
    EXPECT_EQ(m["drection"], 0);
    EXPECT_FLOAT_EQ(m["distance"].get<float>(), 1);
}

TEST_F(TriggerPiecesTest, EffectTransitionAndRotateCarryTheirValues) {
    nlohmann::json map;
    ASSERT_TRUE(
        Compile("2 effect BG_EFFECT_ON\n3 effect hide\n4 transition 11\n5 transition 0\n"
                "6 rotate speed=-3\n7 rotate\n",
                &map))
        << Errors();
    // The effect's word is turned into a number; a bare number such as 6 is refused, as the bad
    // lines below show.
    EXPECT_EQ(map[0]["components"][0]["effectMode"], 2);
    EXPECT_EQ(map[1]["components"][0]["effectMode"], 5);
    EXPECT_EQ(map[2]["components"][0]["type"], "TransitionTrigger");
    EXPECT_EQ(map[2]["components"][0]["mode"], 11);
    EXPECT_EQ(map[3]["components"][0]["mode"], 0);
    EXPECT_FLOAT_EQ(map[4]["components"][0]["speedRot"].get<float>(), -3);
    // Without a speed the compiler writes no component, so the template's own spin is left as it
    // is.
    EXPECT_FALSE(map[5].contains("components"));
}

// A pin and a release place the camera from their own line's x; a zoom's shift is the
// camera's own, wherever the rig is.
TEST_F(TriggerPiecesTest, CameraTriggersCarryTheirZoomPinAndShake) {
    nlohmann::json map;
    ASSERT_TRUE(
        Compile("2 camera zoom size=4 t=0.5 cx=2\n4 camera pin cx=3.5 cy=4 t=0.25 dx=1\n"
                "6 camera release cx=9 cy=4\n8 camera shake t=0.3 power=0.2\n"
                "9 camera zoom size=5.5\n",
                &map))
        << Errors();
    auto& zoom = map[0]["components"][0];
    EXPECT_EQ(zoom["type"], "CameraTrigger");
    EXPECT_EQ(zoom["mode"], 0);
    EXPECT_FLOAT_EQ(zoom["param"]["duration"].get<float>(), 0.5f);
    EXPECT_FLOAT_EQ(zoom["param"]["magnitude"].get<float>(), 4);
    // The zoom stands at x 10, yet its offset is the plain cx=2, with nothing added for the line's
    // place.
    EXPECT_EQ(zoom["param"]["offset"], nlohmann::json::parse("[2,0]"));
    auto& pin = map[1]["components"][0];
    EXPECT_EQ(pin["mode"], 1);
    EXPECT_EQ(pin["status"], 0);
    // Beat 4 at 120 bpm and 10 units a second is x 20; the line says dx=1.
    EXPECT_EQ(pin["staticPos"], nlohmann::json::parse("[24.5,4,0]"));
    EXPECT_FLOAT_EQ(pin["easeSettings"]["Time"].get<float>(), 0.25f);
    auto& release = map[2]["components"][0];
    EXPECT_EQ(release["status"], 1);
    // Beat 6 is 3 seconds, so x 30, and cx=9 makes 39. Comparing the whole list exactly works
    // because these values have exact binary forms and the JSON library treats 39 and 39.0 as
    // equal.
    EXPECT_EQ(release["staticPos"], nlohmann::json::parse("[39,4,0]"));
    // The line gives no t, so the time falls back to 1; the second zoom below does the same.
    EXPECT_FLOAT_EQ(release["easeSettings"]["Time"].get<float>(), 1);
    auto& shake = map[3]["components"][0];
    EXPECT_EQ(shake["mode"], 2);
    EXPECT_FLOAT_EQ(shake["duration"].get<float>(), 0.3f);
    EXPECT_FLOAT_EQ(shake["magnitude"].get<float>(), 0.2f);
    EXPECT_FLOAT_EQ(map[4]["components"][0]["param"]["duration"].get<float>(), 1);
}

TEST_F(TriggerPiecesTest, BadTriggerLinesAreReportedWithTheirLine) {
    // A block before the move does not count towards n: in the third row n=2 finds one object line
    // after it, so it is short of 1. The problem is reported at the move's line, 7, not where the
    // objects run out.
    ExpectBadLines({
        {"4 move axis=x\n", 6, "a move trigger with no object"},
        {"4 move\n6 transition 3\n", 6, "a move trigger with no object"},
        {"4 block\n6 move n=2\n8 block\n", 7, "short of 1"},
        {"4 move axis=z\n5 block\n", 6, "bad value for 'axis'"},
        {"4 move distance=0\n5 block\n", 6, "bad value for 'distance'"},
        {"4 move t=-1\n5 block\n", 6, "bad value for 't'"},
        {"4 move n=0\n5 block\n", 6, "bad value for 'n'"},
        {"4 move speed=2\n5 block\n", 6, "does not apply"},
        {"4 transition 12\n", 6, "mode, a whole number 0 to 11"},
        {"4 transition -1\n", 6, "0 to 11"},
        {"4 transition 2.5\n", 6, "0 to 11"},
        {"4 transition\n", 6, "0 to 11"},
        {"4 effect GLOW\n", 6, "needs its effect"},
        {"4 effect 6\n", 6, "needs its effect"},
        {"4 rotate speed=fast\n", 6, "bad value for 'speed'"},
        {"4 rotate 3\n", 6, "unexpected '3'"},
        {"4 camera\n", 6, "zoom, pin, release or shake"},
        {"4 camera tilt\n", 6, "zoom, pin, release or shake"},
        {"4 camera zoom\n", 6, "needs its view half-height"},
        {"4 camera zoom size=0\n", 6, "bad value for 'size'"},
        {"4 camera zoom size=4 power=1\n", 6, "does not apply"},
        {"4 camera pin cx=2\n", 6, "needs the camera's place"},
        {"4 camera release cx=2 cy=4 t=-1\n", 6, "bad value for 't'"},
        {"4 camera shake t=0\n", 6, "longer than 0"},
        {"4 camera shake power=5\n", 6, "bad value for 'power'"},
        {"4 camera shake cx=1\n", 6, "does not apply"},
        {"4 camera zoom size=4 speed=2\n", 6, "does not apply"},
    });
}

}  // namespace
