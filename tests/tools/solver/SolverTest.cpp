#include <gtest/gtest.h>

#include <cmath>

#include "Solver.h"

namespace {
// A small course of hazards: each must be jumped by a press inside its window, and a
// press that comes too early for one hazard is too late for nothing else. Stands in
// for the game so that the search itself can be checked.
struct Course {
    struct Hazard {
        double at, earliest, latest;  // death time, and the press window that clears it
    };
    std::vector<Hazard> hazards;
    double end = 10;
    int runs = 0;

    Solver::RunResult Play(const std::vector<double>& presses) {
        ++runs;
        Solver::RunResult r;
        r.ok = true;
        size_t p = 0;
        for (const auto& h : hazards) {
            // The first press that comes before this hazard is the one that meets it.
            while (p < presses.size() && presses[p] < h.earliest - 0.5) ++p;
            if (p < presses.size() && presses[p] >= h.earliest && presses[p] <= h.latest) {
                ++p;
                continue;
            }
            r.deathTime = h.at;
            return r;
        }
        r.completed = true;
        return r;
    }
    Solver::BatchRunner Runner() {
        return [this](const std::vector<std::vector<double>>& batch) {
            std::vector<Solver::RunResult> out;
            for (auto& b : batch) out.push_back(Play(b));
            return out;
        };
    }
};
}  // namespace

TEST(SolverTest, FindsPressesThatClearEveryHazard) {
    const std::vector<std::vector<Course::Hazard>> courses = {
        {{2.0, 1.5, 1.7}, {3.0, 2.55, 2.65}, {5.0, 4.2, 4.3}},
        // Every press in the first window survives as long, but only an early one leaves
        // room for the second: the search must not only try the latest.
        {{2.0, 1.5, 1.7}, {2.1, 1.62, 1.64}},
    };
    for (const auto& hazards : courses) {
        Course c;
        c.hazards = hazards;
        Solver::Settings s;
        auto out = Solver::Solve(c.Runner(), s);
        ASSERT_TRUE(out.solved);
        ASSERT_EQ(out.presses.size(), hazards.size());
        for (size_t i = 1; i < out.presses.size(); ++i)
            EXPECT_GE(out.presses[i] - out.presses[i - 1], s.minGap - 1e-9);
        EXPECT_TRUE(c.Play(out.presses).completed);
    }
}

TEST(SolverTest, GivesUpOnAnImpossibleCourseAndSaysHowFarItGot) {
    Course c;
    c.hazards = {{2.0, 1.5, 1.55}, {2.05, 1.58, 1.6}};  // the second window comes too soon
    Solver::Settings s;
    s.maxRuns = 2000;
    auto out = Solver::Solve(c.Runner(), s);
    EXPECT_FALSE(out.solved);
    EXPECT_NEAR(out.furthest, 2.05, 1e-9);
    EXPECT_LE(out.runs, s.maxRuns + 100);
}

TEST(SolverTest, ReadsDeathsAndCompletionFromATrace) {
    std::string trace =
        "{\"event\":\"start\",\"t\":1.5,\"x\":0,\"y\":0}\n"
        "{\"step\":1,\"t\":1.52}\n"
        "{\"event\":\"death\",\"t\":4.0,\"x\":20,\"y\":0}\n";
    auto r = Solver::ParseRun(trace, "{\"percent\":4,\"completed\":false}\n");
    EXPECT_TRUE(r.ok);
    EXPECT_DOUBLE_EQ(r.deathTime, 2.5);  // counted from the start of play
    EXPECT_EQ(r.percent, 4);
    auto done = Solver::ParseRun("{\"event\":\"start\",\"t\":1}\n",
                                 "{\"percent\":100,\"completed\":true}\n");
    EXPECT_TRUE(done.completed);
    auto broken = Solver::ParseRun("", "crash\n");
    EXPECT_FALSE(broken.ok);
}

TEST(SolverTest, ReplayTextHasAPressAndReleasePerPress) {
    std::string text = Solver::ReplayText({1.0, 2.5}, 0.06, "level 1");
    EXPECT_EQ(text, "# level 1\n1.000 down\n1.060 up\n2.500 down\n2.560 up\n");
}

TEST(SolverTest, CentresEachPressInItsWindowAndReportsTheWindows) {
    // A press acts on the first fixed step at or after it: the course sees the step's end.
    struct Window {
        double earliest, latest;
    };
    const std::vector<Window> windows = {{1.50, 1.70}, {2.50, 2.62}, {4.20, 4.40}};
    const double step = Solver::Settings{}.step;
    int runs = 0;
    Solver::BatchRunner run = [&](const std::vector<std::vector<double>>& batch) {
        std::vector<Solver::RunResult> out;
        for (const auto& presses : batch) {
            ++runs;
            Solver::RunResult r;
            r.ok = true;
            r.completed = presses.size() == windows.size();
            for (size_t i = 0; r.completed && i < presses.size(); ++i) {
                double acts = Solver::StepOf(presses[i], step) * step;
                r.completed = acts > windows[i].earliest + 1e-9 && acts <= windows[i].latest + 1e-9;
            }
            if (!r.completed) r.deathTime = 1;
            out.push_back(r);
        }
        return out;
    };
    // As a search leaves them: at the late edge of each window.
    std::vector<double> presses = {1.70, 2.62, 4.40};
    auto measured = Solver::Windows(run, presses, Solver::Settings{}, true);
    ASSERT_EQ(measured.size(), windows.size());
    for (size_t i = 0; i < windows.size(); ++i) {
        EXPECT_NEAR(measured[i].earliest, windows[i].earliest, 1e-9) << i;
        EXPECT_NEAR(measured[i].latest, windows[i].latest, 1e-9) << i;
        EXPECT_NEAR(measured[i].press, presses[i], 1e-12) << i;
        double centre = (windows[i].earliest + windows[i].latest) / 2;
        EXPECT_LE(std::fabs(presses[i] - centre), step / 2 + 1e-9) << i << " at " << presses[i];
    }
    // Measuring without centring leaves the presses where they are.
    auto again = presses;
    Solver::Windows(run, again, Solver::Settings{}, false);
    EXPECT_EQ(again, presses);
    EXPECT_GT(runs, 0);
}
