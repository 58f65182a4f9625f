// Pads and rings of every colour launch every vehicle mode of either size by the row of
// the item configuration for its group and size: the velocity given is the row's, the
// rise is what that velocity gives against the mode's gravity, cyan and green turn
// gravity over, and a colour without a row for the group leaves the character alone.
#include <cmath>
#include <cstdio>

#include "game/maingame/item/ItemTypes.h"
#include "tests/game/maingame/item/ItemFixture.h"

namespace ItemTest {

namespace {

const char* const kModes[] = {"cube", "ship", "ball", "ufo", "wave", "robot", "spider"};

// The configured velocity, looked up by the row's name and the mode's group name.
bool RowVelocity(const std::vector<Bontu::Model::ItemData>& rows, const std::string& colour,
                 int mode, bool small, float& v) {
    for (const auto& r : rows)
        if (r.name == colour)
            for (const auto& p : r.parameter)
                if (p.name == kModes[mode]) {
                    v = small ? p.smallVelocity : p.normalVelocity;
                    return true;
                }
    return false;
}

struct Measured {
    bool made = false, launched = false;
    float vy = 0, rise = 0, sign = 1, startSign = 1, gravity = 0;
};

}  // namespace

class LaunchTable : public ItemScene {
protected:
    // Runs a character of `mode` into a pad, or through a ring at the top of a jump with
    // a press inside it, and follows it for a second.
    Measured Run(int mode, bool small, bool ring, const std::string& templ) {
        Restart();
        Measured m;
        CharacterControlBase* c = Ready(mode, small);
        if (!c) return m;
        m.made = true;
        m.startSign = c->GravitySign();
        float x = c->transform().position().x;
        if (ring) {
            // Off the ground first, so only the ring can take the press.
            c->Jump(c->character->current.velocity > 0 ? c->character->current.velocity : 12);
            for (int i = 0; i < 60 && c->YVelocity() > 0.5f; ++i) Frame();
            Vec3 p = c->transform().position();
            Item(templ, p.x + 0.5f, p.y);
            Frames(2);  // inside it, then the press
            launches.clear();
            Hold();
            Frame();
            Release();
        } else {
            launches.clear();
            Item(templ, x + 2, 0.2f);
        }
        float y0 = 0, top = -1e9f;
        for (int i = 0; i < 80; ++i) {
            Frame();
            if (!launches.empty()) {
                if (top < -1e8f) y0 = launches[0].y;
                top = std::max(top, c->transform().position().y * m.startSign);
            }
        }
        m.launched = !launches.empty();
        if (m.launched) {
            m.vy = launches[0].vy;
            m.rise = top - y0 * m.startSign;
        }
        m.sign = c->GravitySign();
        if (auto* rb = c->GetRigidbody()) m.gravity = std::fabs(rb->gravityScale) * 9.81f;
        return m;
    }
};

TEST_F(LaunchTable, EveryColourModeAndSizeLaunchesByItsRow) {
    struct Kind {
        bool ring;
        const char* colour;
        const char* templ;
    };
    const Kind kinds[] = {
        {false, "magenta", "Blocks/Items/PadMagenta"}, {false, "yellow", "Blocks/Items/PadYellow"},
        {false, "cyan", "Blocks/Items/PadCyan"},       {false, "red", "Blocks/Items/PadRed"},
        {true, "magenta", "Blocks/Items/RingMagenta"}, {true, "yellow", "Blocks/Items/RingYellow"},
        {true, "cyan", "Blocks/Items/RingCyan"},       {true, "red", "Blocks/Items/RingRed"},
        {true, "green", "Blocks/Items/RingGreen"},     {true, "black", "Blocks/Items/RingBlack"},
    };
    int measured = 0;
    for (int mode = 0; mode < 7; ++mode)
        for (bool small : {false, true})
            for (const auto& k : kinds) {
                std::string what = std::string(k.ring ? "ring " : "pad ") + k.colour + " " +
                                   kModes[mode] + (small ? " small" : " normal");
                Measured m = Run(mode, small, k.ring, k.templ);
                if (!m.made) continue;  // a mode this build cannot make yet
                ++measured;
                const auto& items = *GameConfig::ItemDataConfig;
                float v = 0;
                bool row = RowVelocity(k.ring ? items.rings : items.pads, k.colour, mode, small, v);
                std::string c = k.colour;
                bool turns = c == "cyan" || c == "green";
                if (!row) {
                    EXPECT_FALSE(m.launched) << what;
                    EXPECT_EQ(m.sign, m.startSign) << what;
                    continue;
                }
                ASSERT_TRUE(m.launched) << what;
                // Green turns gravity before the launch, so it goes the new way.
                float expected = (c == "green" ? -m.startSign : m.startSign) * v;
                EXPECT_NEAR(m.vy, expected, 1e-3f) << what;
                EXPECT_EQ(m.sign, turns ? -m.startSign : m.startSign) << what;
                // Modes that fall freely rise what the velocity gives against their gravity.
                bool free = mode != 1 && mode != 4 && !turns && v > 0;
                float model = v * v / (2 * m.gravity);
                if (free) {
                    EXPECT_NEAR(m.rise, model, 0.1f * model + 0.1f) << what;
                }
                std::printf("%-26s v %7.2f  rise %6.2f%s\n", what.c_str(), v, m.rise,
                            free ? "" : " (not free fall)");
            }
    EXPECT_GE(measured, 4 * 2 * 10) << "cube, ship, UFO and wave at least";
}

}  // namespace ItemTest
