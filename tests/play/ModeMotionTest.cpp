// The defining motion of the flying modes, read from the play trace of their test
// courses: the ship climbs only while the input is held, the UFO jumps once per press
// in the air as well, and the wave moves at plus or minus 45 degrees and lies flat on
// the floor.
#include <cmath>
#include <string>
#include <vector>

#include "PlayHarness.h"

namespace {

using json = nlohmann::json;

class ModeMotionTest : public Play::PlayTest {
protected:
    // The step lines and the jump events of the course played with `input` until `seconds`
    // of game time (the start of play comes a little under a second in).
    struct Trace {
        std::vector<json> steps;
        std::vector<double> jumps;  // game time of each jump
        double start = 0;           // game time of the start of play
    };
    Trace Play(const std::string& course, const std::string& input, double seconds) {
        std::string trace = (dir / "t.jsonl").string();
        auto r = Game(
            {"--data", Play::CourseData(course).string(), "--level", "1", "--input",
             WriteFile("in.txt", input), "--seconds", std::to_string(seconds), "--trace", trace},
            true);
        EXPECT_EQ(r.exitCode, 0) << course;
        Trace t;
        for (auto& j : Play::TraceLines(trace)) {
            std::string event = j.value("event", "");
            if (event == "start" && t.start == 0) t.start = j["t"].get<double>();
            if (event == "jump") t.jumps.push_back(j["t"].get<double>());
            if (j.contains("step") && t.start > 0) t.steps.push_back(j);
        }
        EXPECT_GT(t.steps.size(), 50u) << course;
        return t;
    }
    // Whether the input script held the input at play time `t` (counted from the start).
    static bool HeldAt(const std::vector<std::pair<double, double>>& holds, double t) {
        for (auto [down, up] : holds)
            if (t >= down && t < up) return true;
        return false;
    }
    static std::string Script(const std::vector<std::pair<double, double>>& holds) {
        std::string s;
        for (auto [down, up] : holds)
            s += std::to_string(down) + " down\n" + std::to_string(up) + " up\n";
        return s;
    }
};

TEST_F(ModeMotionTest, TheShipClimbsOnlyWhileHeldAndSinksOtherwise) {
    const std::vector<std::pair<double, double>> holds = {{0.2, 1.2}, {1.7, 2.1}, {2.6, 3.0}};
    Trace t = Play("ship", Script(holds), 4.2);
    int rising = 0, sinking = 0;
    for (size_t i = 1; i < t.steps.size(); ++i) {
        const json &a = t.steps[i - 1], &b = t.steps[i];
        double at = b["t"].get<double>() - t.start;
        ASSERT_EQ(b["mode"], 1);
        // The step an input change falls in (within rounding of the trace times) may still act
        // on the old input.
        if (HeldAt(holds, at + 0.005) != HeldAt(holds, at - 0.04) || b["grounded"].get<bool>())
            continue;
        double dv = b["vy"].get<double>() - a["vy"].get<double>();
        if (HeldAt(holds, at)) {
            EXPECT_GT(dv, 0) << "held at " << at;
            ++rising;
        } else {
            EXPECT_LT(dv, 0) << "released at " << at;
            ++sinking;
        }
    }
    EXPECT_GT(rising, 50);
    EXPECT_GT(sinking, 30);
}

TEST_F(ModeMotionTest, TheUfoJumpsOncePerPressInTheAirAsOnTheGround) {
    // Three short presses, the last two while the UFO is in the air, then one held long.
    Trace t = Play("ufo",
                   "0.3 down\n0.36 up\n0.6 down\n0.66 up\n0.9 down\n0.96 up\n"
                   "1.6 down\n2.4 up\n",
                   3.6);
    ASSERT_EQ(t.jumps.size(), 4u) << "one jump per press, none for holding on";
    for (size_t k = 0; k < t.jumps.size(); ++k) {
        // The step before the jump, and the one that carried it out.
        const json *before = nullptr, *after = nullptr;
        for (auto& s : t.steps) {
            if (s["t"].get<double>() < t.jumps[k] - 1e-6) before = &s;
            if (!after && s["t"].get<double>() >= t.jumps[k] - 1e-6) after = &s;
        }
        ASSERT_TRUE(before && after);
        if (k == 1 || k == 2) EXPECT_FALSE((*before)["grounded"].get<bool>()) << "press " << k;
        EXPECT_GT((*after)["vy"].get<double>(), 11) << "press " << k;
    }
}

TEST_F(ModeMotionTest, TheWaveMovesAt45DegreesAndLiesFlatOnTheFloor) {
    Trace t = Play("wave", "0.8 down\n1.3 up\n1.6 down\n1.9 up\n", 3.6);
    int diagonal = 0, flat = 0;
    auto grounded = [&](size_t i) { return t.steps[i]["grounded"].get<bool>(); };
    for (size_t i = 1; i + 1 < t.steps.size(); ++i) {
        const json &a = t.steps[i - 1], &b = t.steps[i];
        ASSERT_EQ(b["mode"], 4);
        double dx = b["x"].get<double>() - a["x"].get<double>();
        double dy = b["y"].get<double>() - a["y"].get<double>();
        // Steps at the running speed only: the run-in before the camera follows is slower.
        if (std::fabs(dx - b["speed"].get<double>() * 0.02) > 1e-3) continue;
        // The sensor learns of leaving the floor one step late, and the last step down
        // stops on the floor.
        if (grounded(i - 1) && grounded(i) && grounded(i + 1)) {
            EXPECT_NEAR(dy, 0, 0.01) << "on the floor at " << b["t"];
            if (std::fabs(std::fabs(b["angle"].get<double>()) - 180) < 0.01) ++flat;
        } else if (!grounded(i - 1) && !grounded(i) && !grounded(i + 1)) {
            EXPECT_NEAR(std::fabs(dy / dx), 1, 0.002) << "in the air at " << b["t"];
            ++diagonal;
        }
    }
    EXPECT_GT(diagonal, 40);
    EXPECT_GT(flat, 20);
}

}  // namespace
