// The defining motion of the ball, spider and robot, read from the play trace of the
// whole game on their test courses: ball and spider reverse gravity on a press and
// cross to the opposite surface; the robot's hop grows with the length of the press.
#include <fstream>
#include <nlohmann/json.hpp>

#include "PlayHarness.h"

namespace {

// The fixed steps of a trace from the first start of play, times counted from it.
struct Step {
    double t, y;
    bool grounded;
    double gravity;
};
struct Trace {
    std::vector<Step> steps;
    std::vector<double> gravityEvents, jumpEvents, deaths;
    // The height at a time, from the nearest step at or after it.
    const Step* At(double t) const {
        for (const auto& s : steps)
            if (s.t >= t - 1e-6) return &s;
        return nullptr;
    }
};

Trace ReadTrace(const std::string& file) {
    Trace trace;
    std::ifstream in(file);
    std::string line;
    double start = -1;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) continue;
        std::string ev = j.value("event", "");
        double t = j.value("t", 0.0);
        if (ev == "start" && start < 0) start = t;
        if (start < 0) continue;
        t -= start;
        if (ev == "gravity") trace.gravityEvents.push_back(t);
        if (ev == "jump") trace.jumpEvents.push_back(t);
        if (ev == "death") trace.deaths.push_back(t);
        if (j.contains("step"))
            trace.steps.push_back(
                {t, j.value("y", 0.0), j.value("grounded", false), j.value("gravity", 0.0)});
    }
    return trace;
}

class ModeTraceTest : public Play::PlayTest {
protected:
    // Plays `course` with the given presses ("<t> down" / "<t> up" lines) for `seconds`
    // of play (start-up and the level's lead-in come before, under a second).
    Trace Play(const std::string& course, const std::string& input, double seconds) {
        std::string in = WriteFile(course + "-input.txt", input);
        std::string trace = (dir / (course + ".jsonl")).string();
        auto r = Game({"--data", Play::CourseData(course).string(), "--level", "1", "--input", in,
                       "--trace", trace, "--seconds", std::to_string(seconds + 1.2)},
                      true);
        EXPECT_EQ(r.exitCode, 0) << Play::ReadAll(dir / "stderr.txt");
        // The lead-in's length is not this test's concern: what follows `seconds` of play
        // is left out.
        Trace t = ReadTrace(trace);
        auto after = [seconds](double at) { return at > seconds; };
        std::erase_if(t.steps, [&](const Step& s) { return after(s.t); });
        for (auto* events : {&t.gravityEvents, &t.jumpEvents, &t.deaths})
            std::erase_if(*events, after);
        return t;
    }
    // The time of the first grounded step after `t` with the centre near `y`, or -1.
    static double LandsAt(const Trace& trace, double t, double y) {
        for (const auto& s : trace.steps)
            if (s.t > t && s.grounded && std::fabs(s.y - y) < 0.1) return s.t;
        return -1;
    }
};

// Both modes start on the floor of an 8-block corridor (centre y 0.5, ceiling
// underside y 8) with a second or so of open corridor before the first spike.
TEST_F(ModeTraceTest, BallAndSpiderReverseGravityOnAPressAndCrossTheCorridor) {
    for (const char* course : {"ball", "spider"}) {
        Trace trace = Play(course, "0.50 down\n0.56 up\n", 1.4);
        ASSERT_FALSE(trace.steps.empty()) << course;
        EXPECT_TRUE(trace.deaths.empty()) << course;
        ASSERT_EQ(trace.gravityEvents.size(), 1u) << course;
        double flip = trace.gravityEvents[0];
        EXPECT_NEAR(flip, 0.5, 0.03) << course << ": the press's own fixed step";
        const Step* before = trace.At(flip - 0.04);
        ASSERT_NE(before, nullptr);
        EXPECT_GT(before->gravity, 0) << course;
        EXPECT_NEAR(before->y, 0.5, 0.05) << course;
        double landed = LandsAt(trace, flip, 7.5);
        EXPECT_GT(landed - flip, 0.2) << course;
        EXPECT_LT(landed - flip, 0.4) << course << ": about 0.3 s floor to ceiling";
        EXPECT_LT(trace.At(landed)->gravity, 0) << course;
        // Only the spider's crossing is a launch (a jump); the ball just falls upward.
        EXPECT_EQ(trace.jumpEvents.size(), std::string(course) == "spider" ? 1u : 0u) << course;
    }
}

TEST_F(ModeTraceTest, RobotHopHeightGrowsWithTheHoldUpTo017Seconds) {
    // The robot's course is open floor for well over a second before its first spike.
    std::vector<std::pair<double, double>> heights;
    for (double hold : {0.05, 0.1, 0.17, 0.4}) {
        char input[64];
        std::snprintf(input, sizeof input, "0.20 down\n%.2f up\n", 0.2 + hold);
        Trace trace = Play("robot", input, 0.9);
        ASSERT_FALSE(trace.steps.empty());
        EXPECT_TRUE(trace.deaths.empty()) << hold;
        EXPECT_EQ(trace.jumpEvents.size(), 1u) << hold << " s: one press, one jump";
        double top = 0;
        for (const auto& s : trace.steps) top = std::max(top, s.y);
        heights.push_back({hold, top - 0.515});
    }
    for (size_t i = 1; i + 1 < heights.size(); ++i)
        EXPECT_GT(heights[i].second, heights[i - 1].second + 0.3)
            << heights[i].first << " s against " << heights[i - 1].first << " s";
    EXPECT_NEAR(heights.back().second, heights[2].second, 0.35) << "no more than a full boost";
    EXPECT_NEAR(heights[0].second, 1.0, 0.35) << "a short tap hops about one block";
    EXPECT_NEAR(heights.back().second, 3.0, 0.35) << "a full boost about three";
}

}  // namespace
