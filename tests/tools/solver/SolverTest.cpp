#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "Solver.h"

namespace {

using Solver::Input;
using Solver::Press;

constexpr double kStep = 0.02;

Solver::BatchRunner RunnerOf(std::function<Solver::RunResult(const Input&)> play) {
    return [play](const std::vector<Input>& batch) {
        std::vector<Solver::RunResult> out;
        for (const auto& b : batch) out.push_back(play(b));
        return out;
    };
}

// Every event at least the gap after the one before, every press released.
void ExpectPlayable(const Input& presses, const Solver::Settings& s) {
    EXPECT_EQ(Solver::TooClose(presses, s.gap), -1);
    for (const Press& p : presses) EXPECT_FALSE(p.held());
}

// A small course of hazards: each must be jumped by a press inside its window, and a
// press that comes too early for one hazard is too late for nothing else. Stands in
// for a tap mode of the game so that the search itself can be checked.
struct Course {
    struct Hazard {
        double at, earliest, latest;  // death time, and the press window that clears it
    };
    std::vector<Hazard> hazards;
    int runs = 0, heldRuns = 0;

    Solver::RunResult Play(const Input& presses) {
        ++runs;
        if (!presses.empty() && presses.back().held()) ++heldRuns;
        Solver::RunResult r;
        r.ok = true;
        size_t p = 0;
        for (const auto& h : hazards) {
            // The first press that comes before this hazard is the one that meets it.
            while (p < presses.size() && presses[p].down < h.earliest - 0.5) ++p;
            if (p < presses.size() && presses[p].down >= h.earliest &&
                presses[p].down <= h.latest) {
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
        return RunnerOf([this](const Input& p) { return Play(p); });
    }
};

// A robot's boosted hop: each hazard needs a press inside its window held for a time in
// its range, where the boost ends by itself after 0.17 s (held on, a press is a full
// boost and nothing more), or, for a wall, `climb` presses in its window, each at most
// 0.35 s after the one before, as a UFO hops up a wall.
struct BoostCourse {
    struct Hazard {
        double at, earliest, latest;
        double shortest = 0, longest = 1;  // the boost's length that clears it
        int climb = 1;
    };
    std::vector<Hazard> hazards;

    Solver::RunResult Play(const Input& presses) const {
        Solver::RunResult r;
        r.ok = true;
        size_t p = 0;
        for (const auto& h : hazards) {
            while (p < presses.size() && presses[p].down < h.earliest - 0.5) ++p;
            int hops = 0;
            for (; p < presses.size() && presses[p].down <= h.latest; ++p) {
                const Press& q = presses[p];
                const double boost = std::min(q.up - q.down, 0.17);
                const bool joins = hops == 0 || q.down - presses[p - 1].down <= 0.35;
                if (q.down >= h.earliest && boost >= h.shortest - 1e-9 &&
                    boost <= h.longest + 1e-9 && joins)
                    ++hops;
                else
                    hops = 0;
            }
            if (hops < h.climb) {
                r.deathTime = h.at;
                return r;
            }
        }
        r.completed = true;
        return r;
    }
    Solver::BatchRunner Runner() const {
        return RunnerOf([this](const Input& p) { return Play(p); });
    }
};

// A ship that climbs a unit a second while the input is held and sinks as fast while it
// is not, resting on the floor, through boxes it must not touch; the input acts on fixed
// steps as in the game. The fastest taps a player can make only hover it just above the
// floor, so anything taller needs a hold of the right length.
struct ShipCourse {
    struct Box {
        double from, to, low, high;  // seconds, and heights it fills
    };
    std::vector<Box> boxes;
    double end = 3;

    Solver::RunResult Play(const Input& presses) const {
        std::vector<std::pair<int, bool>> events;  // fixed step, held from then
        for (const Press& p : presses) {
            events.push_back({Solver::StepOf(p.down, kStep), true});
            if (!p.held()) events.push_back({Solver::StepOf(p.up, kStep), false});
        }
        Solver::RunResult r;
        r.ok = true;
        size_t next = 0;
        bool held = false;
        int height = 0;  // in climbs of one step
        for (int k = 1; k * kStep <= end + 1e-9; ++k) {
            while (next < events.size() && events[next].first <= k) held = events[next++].second;
            height = std::max(0, height + (held ? 1 : -1));
            const double t = k * kStep, y = height * kStep;
            for (const Box& b : boxes)
                if (t > b.from - 1e-9 && t < b.to + 1e-9 && y > b.low - 1e-9 && y < b.high + 1e-9) {
                    r.deathTime = t;
                    return r;
                }
        }
        r.completed = true;
        r.endTime = end;
        return r;
    }
    Solver::BatchRunner Runner() const {
        return RunnerOf([this](const Input& p) { return Play(p); });
    }
};

// A ceiling at 0.7 and a spike on the floor from 1.2 to 1.8 s: the ship must be held from
// about 1.0 to about 1.6 s.
ShipCourse Corridor() {
    ShipCourse c;
    c.boxes = {{0, 10, 0.7, 100}, {1.2, 1.8, 0, 0.1}};
    return c;
}

// The window of event `index` (two per press) measured by trying every step around it
// directly on the course: the answer the solver's measure must give.
template <class Played>
std::pair<double, double> WindowByScan(const Played& course, const Input& presses, int index,
                                       const Solver::Settings& s) {
    const size_t i = static_cast<size_t>(index / 2);
    const bool up = index % 2 == 1;
    auto at = [&](int k) {
        Input q = presses;
        double t = (k - 0.5) * kStep;
        if (up) {
            q[i].up = t;
        } else {  // the press moves with its release
            q[i].up += t - q[i].down;
            q[i].down = t;
        }
        if (Solver::TooClose(q, s.gap) >= 0) return false;
        return course.Play(q).completed;
    };
    const int k0 = Solver::StepOf(up ? presses[i].up : presses[i].down, kStep);
    int low = k0, high = k0;
    while (at(low - 1)) --low;
    while (at(high + 1) && high - k0 < 20) ++high;
    return {(low - 1) * kStep, high * kStep};
}

}  // namespace

TEST(SolverTest, TapsClearEveryHazardAndHoldsAreTriedOnlyWhereTapsFail) {
    struct Case {
        std::vector<Course::Hazard> hazards;
        bool deadEnds;  // the search meets presses that lead nowhere
    };
    const std::vector<Case> cases = {
        {{{2.0, 1.5, 1.7}, {3.0, 2.55, 2.65}, {5.0, 4.2, 4.3}}, false},
        // Every press in the first window survives as long, but only an early one leaves
        // room for the second: the search must not only try the latest.
        {{{2.0, 1.5, 1.7}, {2.2, 1.62, 1.64}, {2.4, 1.82, 1.84}}, true},
    };
    for (const auto& [hazards, deadEnds] : cases) {
        Course c;
        c.hazards = hazards;
        Solver::Settings s;
        auto out = Solver::Solve(c.Runner(), s);
        ASSERT_TRUE(out.solved);
        ASSERT_EQ(out.presses.size(), hazards.size());
        ExpectPlayable(out.presses, s);
        for (const Press& p : out.presses) EXPECT_NEAR(p.up - p.down, s.tap, 1e-9);
        if (!deadEnds) {
            EXPECT_EQ(c.heldRuns, 0);
        }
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
    EXPECT_GT(c.heldRuns, 0);  // where taps fail, holds are tried
}

TEST(SolverTest, HoldsWhereTapsCannotClearAndTapsWhereTheyCan) {
    Solver::Settings s;
    struct Case {
        const char* name;
        std::vector<ShipCourse::Box> more;  // beyond the corridor
        size_t presses;
    };
    const std::vector<Case> cases = {
        {"corridor", {}, 1},
        // A low block after it, cleared by a tap once the ship is back on the floor.
        {"corridor then a hop", {{2.4, 2.42, 0, 0.03}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipCourse course = Corridor();
        course.boxes.insert(course.boxes.end(), c.more.begin(), c.more.end());
        auto out = Solver::Solve(course.Runner(), s);
        ASSERT_TRUE(out.solved);
        ASSERT_EQ(out.presses.size(), c.presses);
        ExpectPlayable(out.presses, s);
        EXPECT_TRUE(course.Play(out.presses).completed);
        const Press& hold = out.presses[0];
        EXPECT_LE(hold.down, 1.1);
        EXPECT_GE(hold.up, 1.45);
        for (size_t i = 1; i < out.presses.size(); ++i)
            EXPECT_NEAR(out.presses[i].up - out.presses[i].down, s.tap, 1e-9);
    }
}

TEST(SolverTest, FindsBoostsOfEveryLengthAndPressesInARow) {
    struct Case {
        const char* name;
        std::vector<BoostCourse::Hazard> hazards;
    };
    const std::vector<Case> cases = {
        // A full boost held on dies at the next hazard, 2 s later, wherever it is let go
        // before it: the release must make room for the next press.
        {"full boost, then a hop", {{2.0, 1.5, 1.7, 0.12}, {4.0, 3.5, 3.7}}},
        // A tap is too low and a full boost too high, and both die at the same time.
        {"medium boost", {{2.0, 1.5, 1.7, 0.08, 0.12}, {3.0, 2.5, 2.7}}},
        // Three hops up a wall, none of which gets further alone.
        {"climb", {{2.0, 1.5, 1.7}, {4.0, 2.9, 3.9, 0, 1, 3}, {5.0, 4.5, 4.7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostCourse course{c.hazards};
        Solver::Settings s;
        s.maxRuns = 5000;
        auto out = Solver::Solve(course.Runner(), s);
        EXPECT_TRUE(out.solved) << "furthest " << out.furthest << " after " << out.runs;
        if (!out.solved) continue;
        ExpectPlayable(out.presses, s);
        EXPECT_TRUE(course.Play(out.presses).completed);
    }
}

TEST(SolverTest, ReleasesAHoldThatCompletesTheLevelWhereItEnds) {
    // A spike on the floor to the very end, under a ceiling high enough to climb to it:
    // held from before the spike to the end of the level.
    ShipCourse course;
    course.boxes = {{0, 10, 0.9, 100}, {1.0, 3.0, 0, 0.1}};
    course.end = 1.6;
    Solver::Settings s;
    auto out = Solver::Solve(course.Runner(), s);
    ASSERT_TRUE(out.solved);
    ASSERT_EQ(out.presses.size(), 1u);
    EXPECT_NEAR(out.presses[0].up, course.end, 1e-9);
    EXPECT_TRUE(course.Play(out.presses).completed);
}

TEST(SolverTest, CentresEveryPressAndReleaseOfAHoldInItsWindow) {
    ShipCourse course = Corridor();
    Solver::Settings s;
    // A working hold at the edges of its windows, as a search leaves it.
    Input presses = {{1.08, 1.76}};
    ASSERT_TRUE(course.Play(presses).completed);
    auto windows = Solver::Windows(course.Runner(), presses, s, true);
    ASSERT_EQ(windows.size(), 2u);
    for (int e = 0; e < 2; ++e) {
        SCOPED_TRACE(e);
        const auto& w = windows[static_cast<size_t>(e)];
        EXPECT_EQ(w.press, 0u);
        EXPECT_EQ(w.release, e == 1);
        auto [earliest, latest] = WindowByScan(course, presses, e, s);
        EXPECT_NEAR(w.earliest, earliest, 1e-9);
        EXPECT_NEAR(w.latest, latest, 1e-9);
        EXPECT_NEAR(w.at, e ? presses[0].up : presses[0].down, 1e-12);
        // The press and the release move each other's windows: each ends within a step of
        // its middle step.
        EXPECT_LE(std::fabs(w.at - (w.earliest + w.latest) / 2), 1.5 * kStep + 1e-9);
        EXPECT_GE(w.width(), 0.1);
    }
    EXPECT_TRUE(course.Play(presses).completed);
}

TEST(SolverTest, CentresEachEventInItsWindowAndReportsTheWindows) {
    // A press and a release act on the first fixed step at or after them: the course
    // sees the step's end. Each press must act inside its window and be held for a time
    // inside its own range, as a jump whose height grows with the hold; the last hold
    // does not matter.
    struct Window {
        double earliest, latest;
    };
    const std::vector<Window> downs = {{1.50, 1.70}, {2.50, 2.62}, {4.20, 4.40}};
    const std::vector<Window> holds = {{0.10, 0.30}, {0.06, 0.40}, {0, 100}};
    auto acts = [](double t) { return Solver::StepOf(t, kStep) * kStep; };
    const Solver::Settings s;
    auto play = [&](const Input& presses) {
        Solver::RunResult r;
        r.ok = true;
        r.completed = presses.size() == downs.size();
        for (size_t i = 0; r.completed && i < downs.size(); ++i) {
            double down = acts(presses[i].down), hold = acts(presses[i].up) - down;
            r.completed = down > downs[i].earliest + 1e-9 && down <= downs[i].latest + 1e-9 &&
                          hold > holds[i].earliest + 1e-9 && hold <= holds[i].latest + 1e-9;
        }
        if (!r.completed) r.deathTime = 1;
        return r;
    };
    // As a search leaves them: at the late edge of each window.
    Input presses = {{1.70, 2.00}, {2.62, 3.02}, {4.40, 4.46}};
    auto measured = Solver::Windows(RunnerOf(play), presses, s, true);
    ASSERT_EQ(measured.size(), 6u);
    for (size_t e = 0; e < measured.size(); ++e) {
        SCOPED_TRACE(e);
        const Press& p = presses[e / 2];
        EXPECT_EQ(measured[e].press, e / 2);
        EXPECT_EQ(measured[e].release, e % 2 == 1);
        double at = e % 2 ? p.up : p.down;
        EXPECT_NEAR(measured[e].at, at, 1e-12);
        if (e == 5) break;  // the last release is measured below
        // A release's window is its hold's range from where the press acts.
        Window w =
            e % 2 ? Window{acts(p.down) + holds[e / 2].earliest, acts(p.down) + holds[e / 2].latest}
                  : downs[e / 2];
        EXPECT_NEAR(measured[e].earliest, w.earliest, 1e-9);
        EXPECT_NEAR(measured[e].latest, w.latest, 1e-9);
        EXPECT_LE(std::fabs(at - (w.earliest + w.latest) / 2), kStep / 2 + 1e-9);
    }
    // The last release completes wherever it goes: it keeps a press's distance and stays
    // where the first centring put it.
    const double first = measured[5].earliest + kStep / 2;  // the earliest release tried
    EXPECT_GE(first, presses[2].down + s.gap - 1e-9);
    EXPECT_LT(first - kStep, presses[2].down + s.gap);
    ExpectPlayable(presses, s);
    auto again = presses;
    Solver::Windows(RunnerOf(play), again, s, true);
    EXPECT_EQ(again, presses);
    // Measuring without centring leaves the events where they are.
    Solver::Windows(RunnerOf(play), again, s, false);
    EXPECT_EQ(again, presses);
}

TEST(SolverTest, CentringEndsWithEveryWindowMeasuredOnTheFinalInput) {
    // The second press must act 3.0 to 3.2 s after the first, farther off than the
    // centring looks for moves that shift a window: centring either press shifts the
    // other's window all the same, and the windows returned are those of the final input.
    struct Pair {
        Solver::RunResult Play(const Input& p) const {
            auto acts = [](double t) { return Solver::StepOf(t, kStep) * kStep; };
            Solver::RunResult r;
            r.ok = true;
            r.completed = p.size() == 2 && acts(p[0].down) > 1.5 + 1e-9 &&
                          acts(p[0].down) <= 1.7 + 1e-9 &&
                          acts(p[1].down) - acts(p[0].down) > 3.0 + 1e-9 &&
                          acts(p[1].down) - acts(p[0].down) <= 3.2 + 1e-9;
            if (!r.completed) r.deathTime = 2;
            return r;
        }
    } course;
    Solver::Settings s;
    ASSERT_LT(s.influence, 3.0);
    Input presses = {{1.70, 1.76}, {4.90, 4.96}};  // both at the late edge
    ASSERT_TRUE(course.Play(presses).completed);
    auto windows =
        Solver::Windows(RunnerOf([&](const Input& p) { return course.Play(p); }), presses, s, true);
    ASSERT_TRUE(course.Play(presses).completed);
    ASSERT_EQ(windows.size(), 4u);
    for (int e = 0; e < 4; ++e) {
        SCOPED_TRACE(e);
        const auto& w = windows[static_cast<size_t>(e)];
        auto [earliest, latest] = WindowByScan(course, presses, e, s);
        EXPECT_NEAR(w.earliest, earliest, 1e-9);
        EXPECT_NEAR(w.latest, latest, 1e-9);
        if (e % 2 == 0) {
            EXPECT_LE(std::fabs(w.at - (w.earliest + w.latest) / 2), 1.5 * kStep + 1e-9);
        }
    }
    // The first press can move no more than the second allows: centred, it leaves the
    // second room on both sides.
    EXPECT_GT(windows[0].width(), 2 * kStep);
    EXPECT_GT(windows[2].width(), 2 * kStep);
}

TEST(SolverTest, AReplayIsProvenByOneWholeRunWithEveryCoinWhenCoinsAreWanted) {
    Solver::MapMarks marks;
    marks.coins = {10, 20, 30};
    struct Case {
        bool ok, completed;
        int coins;
        bool wantCoins, proven;
    } cases[] = {
        {true, true, 3, true, true},   {true, true, 2, true, false},  {true, true, 0, false, true},
        {true, false, 3, true, false}, {false, true, 3, true, false},
    };
    for (const Case& c : cases) {
        marks.wantCoins = c.wantCoins;
        int plays = 0;
        Solver::BatchRunner whole = [&](const std::vector<Input>& batch) {
            plays += static_cast<int>(batch.size());
            Solver::RunResult r;
            r.ok = c.ok;
            r.completed = c.completed;
            r.coins = c.coins;
            r.percent = c.completed ? 100 : 72;
            return std::vector<Solver::RunResult>(batch.size(), r);
        };
        Solver::RunResult result;
        EXPECT_EQ(Solver::CompletesWhole(whole, {{1.0, 1.06}}, marks, &result), c.proven)
            << c.completed << " " << c.coins << " " << c.wantCoins;
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(result.completed, c.completed);
    }
}

TEST(SolverTest, RemembersEachInputPlayedAndPlaysAgainOneTheGameFailedToRun) {
    std::vector<Input> asked;
    bool failing = true;  // the two-press input does not run the first time
    auto runner = Solver::Remembering([&](const std::vector<Input>& batch) {
        std::vector<Solver::RunResult> out;
        for (const auto& in : batch) {
            asked.push_back(in);
            Solver::RunResult r;
            r.ok = !(failing && in.size() == 2);
            r.completed = in.size() == 1;
            r.deathTime = r.completed ? -1 : 2.5;
            out.push_back(r);
        }
        return out;
    });
    const Input one = {{1.0, 1.1}}, two = {{1.0, 1.1}, {2.0, 2.1}};
    auto first = runner({one, two, one});
    EXPECT_EQ(asked, (std::vector<Input>{one, two}));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(first[0].completed && first[2].completed);
    EXPECT_FALSE(first[1].ok);
    asked.clear();
    failing = false;
    // The game reads times to the millisecond: the same input to it is not played again.
    auto second = runner({{{1.0004, 1.1}}, two});
    EXPECT_EQ(asked, (std::vector<Input>{two}));
    ASSERT_EQ(second.size(), 2u);
    EXPECT_TRUE(second[0].completed);
    EXPECT_TRUE(second[1].ok);
    EXPECT_NEAR(second[1].deathTime, 2.5, 1e-9);
}

TEST(SolverTest, WindowsCountOnlyRunsWithTheJumpsOfTheInput) {
    // A jump made on landing while the input is still held: the release must come
    // before 1.4 s, though holding on to 1.6 s still completes the level.
    auto play = [](const Input& presses) {
        Solver::RunResult r;
        r.ok = true;
        r.completed = presses.size() == 1 && presses[0].up <= 1.6;
        r.jumps = r.completed && presses[0].up > 1.4 ? 2 : 1;
        if (!r.completed) r.deathTime = 2;
        return r;
    };
    Input presses = {{1.01, 1.21}};
    auto w = Solver::Windows(RunnerOf(play), presses, Solver::Settings{}, false);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_NEAR(w[1].latest, 1.40, 1e-9);
    // An input that does not complete the level has no windows.
    Input none;
    EXPECT_TRUE(Solver::Windows(RunnerOf(play), none, Solver::Settings{}, true).empty());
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
    auto done =
        Solver::ParseRun("{\"event\":\"start\",\"t\":1}\n{\"event\":\"complete\",\"t\":9.5}\n",
                         "{\"percent\":100,\"completed\":true}\n");
    EXPECT_TRUE(done.completed);
    EXPECT_DOUBLE_EQ(done.endTime, 8.5);
    auto broken = Solver::ParseRun("", "crash\n");
    EXPECT_FALSE(broken.ok);
}

TEST(SolverTest, ReplayTextHasADownAndAnUpLinePerPress) {
    std::string text = Solver::ReplayText({{1.0, 1.06}, {2.5, 3.25}, {4.0}}, "level 1");
    EXPECT_EQ(text, "# level 1\n1.000 down\n1.060 up\n2.500 down\n3.250 up\n4.000 down\n");
    Input back;
    ASSERT_TRUE(Solver::ParseReplay(text, "replay", back, nullptr));
    EXPECT_EQ(back, (Input{{1.0, 1.06}, {2.5, 3.25}, {4.0}}));
}

TEST(SolverTest, RefusesAReplayThatIsNotPressesAndReleases) {
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"1 down\n2 down\n", "r: at 2.000 s: a press before the last one is released"},
        {"1 down\n1.5 up\n1.6 up\n", "r: at 1.600 s: a release with no press"},
        {"2 down\n1 up\n", "r:2: times must not go back"},  // as the game reads it
        {"1 down\n\n1.5 upp\n", "r:3: expected down or up, not \"upp\""},
    };
    for (auto [text, message] : bad) {
        Input out;
        std::string error;
        EXPECT_FALSE(Solver::ParseReplay(text, "r", out, &error)) << text;
        EXPECT_EQ(error, message);
        EXPECT_TRUE(out.empty());
    }
}

TEST(SolverTest, FindsTheFirstEventTooCloseToTheOneBefore) {
    const std::vector<std::pair<Input, int>> cases = {
        {{{1.0, 1.06}, {1.11, 1.17}}, -1},
        {{{1.0, 1.06}, {1.10, 1.17}}, 2},  // the second press 0.04 s after a release
        {{{1.0, 1.04}}, 1},                // released 0.04 s after the press
        {{{1.0}, {2.0, 2.1}}, 2},          // a press while one is held
        {{{1.0, 1.5}, {2.0}}, -1},         // the last held to the end
    };
    for (const auto& [presses, first] : cases) EXPECT_EQ(Solver::TooClose(presses, 0.05), first);
}

TEST(SolverTest, APressInsideARingIsTriedWhereItsMissKillsLongAfter) {
    // The ring at 2.0 to 2.2 s launches to a platform; missed, the character runs on and
    // dies at a wall at 5 s, far past the window searched before a death.
    Course c;
    c.hazards = {{5.0, 2.05, 2.15}};
    for (bool ringKnown : {false, true}) {
        auto runner = [&](const std::vector<Input>& batch) {
            auto out = c.Runner()(batch);
            if (ringKnown)
                for (auto& r : out) r.rings = {{2.0, 2.2}};
            return out;
        };
        auto out = Solver::Solve(runner, Solver::Settings{});
        ASSERT_EQ(out.solved, ringKnown);
        if (!ringKnown) continue;
        ASSERT_EQ(out.presses.size(), 1u);
        EXPECT_GE(out.presses[0].down, 2.05 - 1e-9);
        EXPECT_LE(out.presses[0].down, 2.15 + 1e-9);
    }
}

TEST(SolverTest, ReadsCoinsAndRingsOffTheMapAndTheSteps) {
    auto marks = Solver::ReadMarks(R"({"name":"Map_1","children":[
        {"template":"Blocks/Spike","position":[5,0.5]},
        {"template":"Blocks/Items/Coin","name":"SecretCoin_2","position":[30,4.5]},
        {"template":"Blocks/Items/RingYellow","position":[12,2]},
        {"template":"Blocks/Items/Coin","name":"SecretCoin_1","position":[20,1.5]}]})");
    ASSERT_EQ(marks.coins, (std::vector<double>{20, 30}));
    ASSERT_EQ(marks.rings.size(), 1u);
    EXPECT_TRUE(Solver::ReadMarks("not a map").coins.empty());

    // Steps every 0.1 s from x 10, 10 units a second, at the ring's height; the first coin
    // taken, the second passed by (surely past it at x 32, 2.2 s of play).
    std::string trace = "{\"event\":\"start\",\"t\":1,\"x\":0,\"y\":0}\n";
    char line[128];
    for (int i = 0; i <= 25; ++i) {
        double t = 1 + i * 0.1;
        std::snprintf(line, sizeof line, "{\"step\":%d,\"t\":%.2f,\"x\":%.2f,\"y\":2}\n", i, t,
                      10 + i * 1.0);
        trace += line;
        if (i == 10) trace += "{\"event\":\"coin\",\"t\":2.0,\"x\":20,\"y\":2}\n";
    }
    trace += "{\"event\":\"complete\",\"t\":3.5}\n";
    const std::string summary = "{\"percent\":100,\"completed\":true,\"coins\":1}\n";
    auto plain = Solver::ParseRun(trace, summary, &marks);
    EXPECT_TRUE(plain.completed);
    EXPECT_EQ(plain.coins, 1);
    ASSERT_EQ(plain.rings.size(), 1u);  // inside from x 10.9 to 13.1
    EXPECT_NEAR(plain.rings[0].first, 0.1, 1e-9);
    EXPECT_NEAR(plain.rings[0].second, 0.3, 1e-9);

    marks.wantCoins = true;
    auto coins = Solver::ParseRun(trace, summary, &marks);
    EXPECT_TRUE(coins.ok);
    EXPECT_FALSE(coins.completed);
    EXPECT_NEAR(coins.deathTime, 2.2, 1e-9);
    // Read as it is written, the run fails where it passes the coin, and stopped there
    // (no summary printed) it ends there; stopped before, it tells nothing.
    Solver::TraceReader reader(&marks);
    std::istringstream lines(trace);
    std::string at;
    while (!reader.Failed() && std::getline(lines, at)) {
        if (at.find("\"x\":25.00") != std::string::npos)
            EXPECT_FALSE(Solver::TraceReader(reader).Finish("", true).ok);
        reader.Line(at);
    }
    ASSERT_TRUE(reader.Failed());
    EXPECT_NE(at.find("\"x\":32.00"), std::string::npos);
    auto stopped = reader.Finish("", true);
    EXPECT_TRUE(stopped.ok);
    EXPECT_FALSE(stopped.completed);
    EXPECT_NEAR(stopped.deathTime, 2.2, 1e-9);
    EXPECT_FALSE(reader.Finish("", false).ok);  // a run that broke off is no result
    // Every coin passed taken, but the level ends with one left ahead of the end.
    marks.coins = {20};
    auto all = Solver::ParseRun(trace, summary, &marks);
    EXPECT_TRUE(all.completed);
}

TEST(SolverTest, FiguresSayInputsShortestGapAndNarrowestWindow) {
    Input presses = {{1.0, 1.06}, {1.5, 1.56}, {2.4, 2.46}};
    std::vector<Solver::Window> windows = {{0, false, 1.0, 0.9, 1.1}, {1, false, 1.5, 1.46, 1.52}};
    auto f = Solver::FiguresOf(presses, windows);
    EXPECT_EQ(f.inputs, 3u);
    EXPECT_NEAR(f.shortestGap, 0.5, 1e-9);
    EXPECT_NEAR(f.narrowest, 0.06, 1e-9);
    EXPECT_EQ(Solver::FiguresOf({}, {}).shortestGap, 0);
}

namespace {

// The trace line of step k (from a start of play at 1 s) in the given state.
std::string StepLine(size_t k, const std::string& state) {
    char line[160];
    std::snprintf(line, sizeof line, "{\"step\":%zu,\"t\":%.2f,\"x\":%zu,\"y\":0,\"s\":\"%s\"}", k,
                  1 + static_cast<double>(k) * kStep, k, state.c_str());
    return line;
}

// A run of `steps` fixed steps whose state at step k is states(k), with jumps at the
// given steps, completed at its last step or dead there.
Solver::RunResult Played(size_t steps, const std::function<std::string(size_t)>& states,
                         std::vector<size_t> jumps, bool completed) {
    auto log = std::make_shared<Solver::StepLog>();
    for (size_t k = 0; k < steps; ++k) {
        log->hashes.push_back(std::hash<std::string>{}(StepLine(k, states(k))));
        log->times.push_back(static_cast<double>(k) * kStep);
    }
    log->jumps = std::move(jumps);
    Solver::RunResult r;
    r.ok = true;
    r.completed = completed;
    const double end = static_cast<double>(steps - 1) * kStep;
    (completed ? r.endTime : r.deathTime) = end;
    r.percent = completed ? 100 : 50;
    r.jumps = static_cast<int>(log->jumps.size());
    r.steps = log;
    return r;
}

// The trace text of such a run as the game writes it: a start, then a line a step, each
// jump's line before its step's.
std::string TraceOf(size_t steps, const std::function<std::string(size_t)>& states,
                    const std::vector<size_t>& jumps) {
    std::string text = "{\"event\":\"start\",\"t\":1,\"x\":0,\"y\":0}\n";
    for (size_t k = 0; k < steps; ++k) {
        for (size_t j : jumps)
            if (j == k) text += "{\"event\":\"jump\",\"t\":1,\"x\":0,\"y\":0}\n";
        text += StepLine(k, states(k)) + "\n";
    }
    return text;
}

}  // namespace

TEST(SolverTest, ARunThatMeetsOnePlayedBeforeEndsAsThatOneOnlyWhereTheInputsAgreeFromThere) {
    // Played before: a jump at 1.0 s (steps 50 to 60 in the air), then on to complete the
    // level at 4 s with a second jump at 3.0 s.
    auto before = [](size_t k) {
        return (k >= 50 && k < 60) || (k >= 150 && k < 160) ? "air" : "run";
    };
    Solver::RunStore store;
    const Input played = {{1.0, 1.06}, {3.0, 3.06}};
    store.Add(played, Played(201, before, {50, 150}, true));

    // The first jump a step later lands as the other did: the run is stopped where it
    // has been alike for enough steps, the press kept long enough behind it, and ends
    // as the other with its own jumps up to there.
    auto later = [](size_t k) {
        return (k >= 51 && k < 61) || (k >= 150 && k < 160) ? "air" : "run";
    };
    const Input moved = {{1.02, 1.09}, {3.0, 3.06}};
    struct Case {
        const char* name;
        Input input;
        std::function<std::string(size_t)> states;
        std::vector<size_t> jumps;
        bool completed;
    };
    const std::vector<Case> cases = {
        {"moved", moved, later, {51, 150}, true},
        // Alike for a while after the first jump too, but its second press comes later and
        // it dies: it must not be taken for the one before.
        {"pressed later",
         {{1.02, 1.08}, {3.2, 3.26}},
         [](size_t k) { return k >= 51 && k < 61 ? "air"
                               : k >= 160        ? "dead"
                                                 : "run"; },
         {51, 160},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t steps = c.completed ? 201 : 161;
        Solver::TraceReader reader(nullptr, true, store.Follow(c.input));
        std::istringstream lines(TraceOf(steps, c.states, c.jumps));
        std::string line;
        size_t read = 0;
        while (!reader.Joined() && std::getline(lines, line)) {
            reader.Line(line);
            read += line.rfind("{\"step\"", 0) == 0;
        }
        EXPECT_EQ(reader.Joined(), c.completed);
        if (!c.completed) {
            auto r = reader.Finish(
                c.completed ? "" : "{\"percent\":80,\"completed\":false,\"jumps\":2}\n");
            EXPECT_FALSE(r.completed);
            continue;
        }
        // Alike from step 61; the release at 1.09 s lies the lead behind from step 65 on.
        EXPECT_EQ(read, 65 + Solver::kJoinSteps);
        auto r = reader.Finish("", true);
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.completed);
        EXPECT_NEAR(r.endTime, 4.0, 1e-9);
        EXPECT_EQ(r.jumps, 2);
        ASSERT_TRUE(r.steps);
        EXPECT_EQ(r.steps->size(), 201u);  // its own steps, then the other's
        EXPECT_EQ(r.steps->jumps, (std::vector<size_t>{51, 150}));
    }
}

TEST(SolverTest, TellsWithoutPlayingWhatRunsPlayedBeforeShow) {
    auto run = [](size_t k) { return k >= 50 && k < 60 ? "air" : "run"; };
    Solver::RunStore store;
    // Dead at 1.5 s, having jumped at 1.0 s.
    store.Add({{1.0, 1.06}}, Played(76, run, {50}, false));
    // A press after the death acts too late to change it; one just after may not.
    auto dead = store.Known({{1.0, 1.06}, {1.6, 1.66}});
    ASSERT_TRUE(dead);
    EXPECT_FALSE(dead->completed);
    EXPECT_NEAR(dead->deathTime, 1.5, 1e-9);
    EXPECT_FALSE(store.Known({{1.0, 1.06}, {1.52, 1.58}}));

    // Where a neighbour moved: a run with the first press at 1.02 s and the second at
    // 3.0 s completed the level; on an input whose second press has moved to 3.1 s,
    // the same first press is told from the run with the first press where it was and
    // the second moved, once both have landed the same.
    auto twice = [](size_t first, size_t second) {
        return [=](size_t k) {
            return (k >= first && k < first + 10) || (k >= second && k < second + 10) ? "air"
                                                                                      : "run";
        };
    };
    for (bool landsAlike : {true, false}) {
        SCOPED_TRACE(landsAlike);
        Solver::RunStore moved;
        moved.Add({{1.02, 1.08}, {3.0, 3.06}}, Played(201, twice(51, 150), {51, 150}, true));
        // The base as it now stands: the second press at 3.1 s.
        std::function<std::string(size_t)> base = twice(50, 155);
        if (!landsAlike)
            base = [](size_t k) {
                return k >= 50 && k < 60 ? "air" : k >= 60 && k < 170 ? "slide" : "run";
            };
        moved.Add({{1.0, 1.06}, {3.1, 3.16}}, Played(201, base, {50, 155}, true));
        auto told = moved.Known({{1.02, 1.08}, {3.1, 3.16}});
        ASSERT_EQ(told.has_value(), landsAlike);
        if (!landsAlike) continue;
        EXPECT_TRUE(told->completed);
        EXPECT_EQ(told->jumps, 2);
        ASSERT_TRUE(told->steps);
        EXPECT_EQ(told->steps->jumps, (std::vector<size_t>{51, 155}));
    }
}

TEST(SolverTest, WindowsMeasuredByAQuickRunnerAreProvenByWholeRuns) {
    // The press must act from 1.5 to 1.7 s; the quick runner is wrong about one step
    // just past the end, as a run stopped too early would be. Results it played whole
    // need no proof, so it says of each that it was told.
    auto truth = [](const Input& p) {
        Solver::RunResult r;
        r.ok = true;
        const double at = Solver::StepOf(p[0].down, kStep) * kStep;
        r.completed = p.size() == 1 && at > 1.5 + 1e-9 && at <= 1.7 + 1e-9;
        if (!r.completed) r.deathTime = 2;
        return r;
    };
    auto quick = [&](const Input& p) {
        auto r = truth(p);
        if (Solver::StepOf(p[0].down, kStep) == 86) r.completed = true;
        r.told = true;  // from runs before, not played whole
        return r;
    };
    const Solver::Settings s;
    const Input found = {{1.61, 1.67}};
    Input unproven = found;
    auto wrong = Solver::Windows(RunnerOf(quick), unproven, s, false);
    ASSERT_EQ(wrong.size(), 2u);
    EXPECT_NEAR(wrong[0].latest, 1.72, 1e-9);
    Input proven = found;
    const auto whole = RunnerOf(truth);
    int disproved = 0;
    auto right = Solver::Windows(RunnerOf(quick), proven, s, false, &whole, &disproved);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_NEAR(right[0].earliest, 1.5, 1e-9);
    EXPECT_NEAR(right[0].latest, 1.7, 1e-9);
    EXPECT_EQ(disproved, 1);
    // An input that does not complete the level played whole has no windows.
    const auto never = RunnerOf([](const Input&) {
        Solver::RunResult r;
        r.ok = true;
        r.deathTime = 1;
        return r;
    });
    Input any = found;
    EXPECT_TRUE(Solver::Windows(RunnerOf(quick), any, s, false, &never, nullptr).empty());
}

TEST(SolverTest, TellsARunWhoseNeighboursMovedOnBothSidesByOnePlayedWithItsPressWhereItIs) {
    // Three presses; the first and the third have moved since the second was tried at
    // 2.04 s. The run tried then is like the new one around the second press only: it
    // tells the new run's end where the new input's run meets it before the second press
    // and it meets the new input's run again after, before the third.
    auto air = [](std::vector<size_t> jumps, size_t slideFrom = 0) {
        return [=](size_t k) {
            if (slideFrom && k >= slideFrom && k < 160) return "slide";
            for (size_t j : jumps)
                if (k >= j && k < j + 10) return "air";
            return "run";
        };
    };
    for (bool meetsAgain : {true, false}) {
        SCOPED_TRACE(meetsAgain);
        Solver::RunStore store;
        store.Add({{1.0, 1.06}, {2.04, 2.10}, {3.0, 3.06}},
                  Played(201, air({50, 102, 150}, meetsAgain ? 0 : 112), {50, 102, 150}, true));
        store.Add({{1.04, 1.09}, {2.0, 2.06}, {3.04, 3.10}},
                  Played(201, air({52, 100, 152}), {52, 100, 152}, true));
        auto told = store.Known({{1.04, 1.09}, {2.04, 2.10}, {3.04, 3.10}});
        ASSERT_EQ(told.has_value(), meetsAgain);
        if (!meetsAgain) continue;
        EXPECT_TRUE(told->completed);
        EXPECT_EQ(told->jumps, 3);
        ASSERT_TRUE(told->steps);
        EXPECT_EQ(told->steps->size(), 201u);
        EXPECT_EQ(told->steps->jumps, (std::vector<size_t>{52, 102, 152}));
    }
}
