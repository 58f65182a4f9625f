#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "app/InputScript.h"

namespace Solver {

namespace {

double Ms(double t) { return std::round(t * 1000) / 1000; }

struct Search {
    const BatchRunner& run;
    const Settings& s;
    Outcome out;
    std::set<long> deadEnds;  // deaths, in fixed steps, that no tap or hold got past

    // `presses` with one event more at each tried time from just before the death back
    // to `from`; `add` puts the event at t.
    template <class Add>
    std::vector<Input> Tries(const Input& presses, double from, double death, Add add) const {
        std::vector<Input> tries;
        for (double t = death - s.step; t >= from - 1e-9; t -= s.step) {
            auto p = presses;
            add(p, Ms(t));
            tries.push_back(std::move(p));
        }
        return tries;
    }

    // Extends `presses` (which die at `death`) until the level is completed; false when
    // no event in the window before the death gets further. A held press is released
    // first; otherwise a tap is tried, a press held from there only where no tap leads to
    // the end, and medium holds and trains of taps only where that fails again.
    using Rings = std::vector<std::pair<double, double>>;

    bool Extend(Input& presses, double death, const Rings& rings) {
        if (out.runs >= s.maxRuns) return false;
        double from = death - s.window;
        if (!presses.empty() && presses.back().held()) return Release(presses, death, from, rings);
        from = std::max(from, presses.empty() ? 0.0 : presses.back().up + s.gap);
        const double tap = s.tap;
        std::vector<double> tapReach;
        auto taps = Tries(presses, from, death, [tap](Input& p, double t) {
            p.push_back({t, Ms(t + tap)});
        });
        if (Follow(taps, death, presses, &tapReach)) return true;
        if (out.runs >= s.maxRuns) return false;
        // A hold that dies where the tap pressed with it dies made no difference before
        // then, so releasing it earlier is that tap again: only the others are followed.
        if (Follow(Tries(presses, from, death, [](Input& p, double t) { p.push_back({t}); }), death,
                   presses, nullptr, &tapReach))
            return true;
        if (out.runs >= s.maxRuns) return false;
        // Where the same death comes back, two more kinds of input are tried: presses held
        // a medium time (a robot's hop grows with the hold, so a tap can be too low and a
        // full boost too high), and trains of taps a fixed spacing apart from each time of
        // the window to the death, for obstacles that take several presses in a row, none
        // of which gets further alone (a UFO climbing a wall hop by hop).
        if (deadEnds.insert(std::lround(death / s.step)).second) return false;
        std::vector<Input> more;
        for (double hold : s.holds)
            if (hold > tap + 1e-9) {
                auto held = Tries(presses, from, death, [hold](Input& p, double t) {
                    p.push_back({t, Ms(t + hold)});
                });
                more.insert(more.end(), held.begin(), held.end());
            }
        for (double spacing : s.trains)
            for (double t = death - s.step; t >= from - 1e-9; t -= s.step) {
                auto p = presses;
                for (double at = t; at < death - 1e-9; at += spacing)
                    p.push_back({Ms(at), Ms(at + tap)});
                if (p.size() > presses.size() + 1) more.push_back(std::move(p));
            }
        // A tap at each step inside a ring passed before the window (and the press buffer
        // before it), where a missed ring leads on to this death.
        const double earliest = presses.empty() ? 0.0 : presses.back().up + s.gap;
        for (const auto& [enter, leave] : rings) {
            if (leave < death - s.ringReach || enter >= from) continue;
            for (double t = std::max(enter - 0.1, earliest); t <= std::min(leave, from);
                 t += s.step) {
                auto p = presses;
                p.push_back({Ms(t), Ms(t + tap)});
                more.push_back(std::move(p));
            }
        }
        return Follow(more, death, presses);
    }

    // Releases the held last press of `presses` (which die at `death`), at the times in the
    // window before the death and after a few short holds. Where no release gets further,
    // the earliest that dies where the held press did is kept: holding on past its effect
    // (a robot's boost ends by itself) only keeps the next press from being tried.
    bool Release(Input& presses, double death, double from, const Rings& rings) {
        const double down = presses.back().down;
        from = std::max(from, down + s.gap);
        auto tries = Tries(presses, from, death, [](Input& p, double t) { p.back().up = t; });
        std::vector<double> holds = s.holds;
        holds.insert(holds.begin(), s.tap);
        for (double h : holds) {
            double up = Ms(down + h);
            if (up < from - 1e-9 && up >= down + s.gap - 1e-9) {
                auto p = presses;
                p.back().up = up;
                tries.push_back(std::move(p));
            }
        }
        std::vector<double> reach;
        if (Follow(tries, death, presses, &reach)) return true;
        if (out.runs >= s.maxRuns) return false;
        size_t best = tries.size();
        for (size_t i = 0; i < reach.size() && i < tries.size(); ++i)
            if (std::fabs(reach[i] - death) < s.step / 2 &&
                (best == tries.size() || tries[i].back().up < tries[best].back().up))
                best = i;
        if (best == tries.size()) return false;
        auto next = tries[best];
        if (!Extend(next, death, rings)) return false;
        presses = next;
        return true;
    }

    // Plays the tries and follows the ones that survive longest, backtracking; on success
    // `presses` holds the input that completes the level. `reach` receives each try's
    // death time; a try that dies where `alike` says its counterpart did is not followed.
    bool Follow(const std::vector<Input>& tries, double death, Input& presses,
                std::vector<double>* reach = nullptr, const std::vector<double>* alike = nullptr) {
        if (tries.empty()) return false;
        auto results = run(tries);
        out.runs += static_cast<int>(tries.size());
        if (reach) {
            reach->clear();
            for (const auto& r : results) reach->push_back(r.ok ? r.deathTime : -1);
        }
        struct Option {
            size_t index;
            double reach;
            const Rings* rings;
        };
        std::vector<Option> options;
        for (size_t i = 0; i < results.size() && i < tries.size(); ++i) {
            const auto& r = results[i];
            if (!r.ok) continue;
            if (alike && i < alike->size() && !r.completed &&
                std::fabs((*alike)[i] - r.deathTime) < 1e-6)
                continue;
            if (r.completed) {
                presses = tries[i];
                // Held to the end: released where the level was completed, when the run
                // says where that was.
                Press& last = presses.back();
                if (last.held() && r.endTime >= 0)
                    last.up = Ms(std::max(last.down + s.gap, r.endTime));
                return true;
            }
            if (r.deathTime > death + s.step / 2) options.push_back({i, r.deathTime, &r.rings});
        }
        // The outcomes that survive longest first. Events with the same outcome can still
        // differ later (a jump landing early leaves room for the next one), so each outcome
        // is tried with its latest, earliest and middle event.
        std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) {
            if (std::fabs(a.reach - b.reach) > 1e-6) return a.reach > b.reach;
            return a.index < b.index;  // the tries run from late to early
        });
        std::vector<Option> order;
        int outcomes = 0;
        for (size_t i = 0; i < options.size() && outcomes < s.branches;) {
            size_t j = i;
            while (j < options.size() && std::fabs(options[j].reach - options[i].reach) < 1e-6) ++j;
            for (size_t k : {i, j - 1, (i + j - 1) / 2})
                if (std::none_of(order.begin(), order.end(),
                                 [&](const Option& o) { return o.index == options[k].index; }))
                    order.push_back(options[k]);
            ++outcomes;
            i = j;
        }
        for (auto& o : order) {
            out.furthest = std::max(out.furthest, o.reach);
            auto next = tries[o.index];
            if (Extend(next, o.reach, *o.rings)) {
                presses = next;
                return true;
            }
            if (out.runs >= s.maxRuns) return false;
        }
        return false;
    }
};

}  // namespace

Outcome Solve(const BatchRunner& run, const Settings& settings) {
    Search search{run, settings, {}, {}};
    Input presses;
    auto first = run({presses});
    search.out.runs = 1;
    if (first.empty() || !first[0].ok) return search.out;
    if (first[0].completed) {
        search.out.solved = true;
        return search.out;
    }
    search.out.furthest = first[0].deathTime;
    // A dead end met once is tried harder when it comes back; one that no other way led
    // back to is tried harder on a second search, which knows it from the first.
    for (int pass = 0; pass < 2 && search.out.runs < settings.maxRuns; ++pass) {
        const size_t known = search.deadEnds.size();
        if (search.Extend(presses, first[0].deathTime, first[0].rings)) {
            search.out.solved = true;
            search.out.presses = presses;
            break;
        }
        if (search.deadEnds.size() == known) break;  // nothing new to try harder
    }
    return search.out;
}

int StepOf(double t, double step) { return static_cast<int>(std::ceil(t / step - 1e-6)); }

namespace {

// A time inside fixed step k, halfway between its start and its end.
double InStep(int k, double step) { return Ms((k - 0.5) * step); }

// One event of the input: press i's down, or its up.
struct Event {
    size_t press;
    bool release;
};

double TimeOf(const Input& p, Event e) { return e.release ? p[e.press].up : p[e.press].down; }

// The events whose times a player chooses: every down, and the up of every press released.
std::vector<Event> Events(const Input& p) {
    std::vector<Event> events;
    for (size_t i = 0; i < p.size(); ++i) {
        events.push_back({i, false});
        if (!p[i].held()) events.push_back({i, true});
    }
    return events;
}

// `p` with event e at t, or false where that brings an event closer than the gap to the
// one before it. A press moved carries its release along, so the hold keeps its length
// (a player pressing late lets go late); a release moves alone, changing the hold.
bool Moved(const Input& p, Event e, double t, const Settings& s, Input& q) {
    const size_t i = e.press;
    q = p;
    if (e.release) {
        if (t < p[i].down + s.gap - 1e-6) return false;
        q[i].up = t;
    } else {
        if (t <= 0) return false;
        if (i > 0 && t < p[i - 1].up + s.gap - 1e-6) return false;
        q[i].down = t;
        if (!p[i].held()) q[i].up = Ms(t + (p[i].up - p[i].down));
    }
    return i + 1 >= p.size() || q[i].up <= p[i + 1].down - s.gap + 1e-6;
}

constexpr int kFarthest = 20;  // a side that completes this many steps out needs no more measuring

struct Measured {
    Window window;
    bool lowOpen = false, highOpen = false;  // the side completed as far as was measured
    Input at;                                // the input it was measured on
};

// What the window of an event asks of a run: the level completed with the jumps of the
// input as it stands, so a release held on into a jump the input does not make is outside
// its window.
struct Goal {
    int jumps = 0;
    bool Met(const RunResult& r) const { return r.completed && r.jumps == jumps; }
};

// Measures the windows of the events `which` on input p, all at once: the run of fixed
// steps around each event's own in which it still meets the goal. The events are
// independent of each other here (each is moved alone on p), so every batch holds the
// next steps of every event still growing, and each side of each event grows one step at
// a time while its steps meet the goal (a few at a time when few sides are left, to keep
// the runner's jobs busy). With the window measured before (`before`, where done), the
// first batch tries each side out to one step past that window's edge.
void MeasureAll(const BatchRunner& run, const Input& p, const std::vector<Event>& events,
                const std::vector<size_t>& which, const Settings& s, const Goal& goal,
                std::vector<Measured>& measured, const std::vector<bool>& done) {
    struct Side {
        int sign;
        int reach = 0;  // steps out that meet the goal, all of them up to here
        bool open = true;
        int want = 0;  // steps to try next; 0: as many as keep the jobs busy
    };
    struct Growing {
        size_t index;
        int k0;
        Side sides[2] = {{-1}, {1}};
    };
    // The input itself first: a run of it kept by the runner is what the moved ones meet
    // once past their event (played before, it is remembered).
    if (!which.empty()) run({p});
    std::vector<Growing> growing;
    for (size_t i : which) {
        Growing g{i, StepOf(TimeOf(p, events[i]), s.step)};
        if (done[i]) {
            const Window& w = measured[i].window;
            int first = StepOf(w.earliest, s.step) + 1;
            int last = StepOf(w.latest, s.step);
            g.sides[0].want = std::clamp(g.k0 - first + 1, 1, kFarthest);
            g.sides[1].want = std::clamp(last - g.k0 + 1, 1, kFarthest);
        }
        growing.push_back(g);
    }
    auto active = [](const Side& side) { return side.open && side.reach < kFarthest; };
    for (;;) {
        int sides = 0;
        for (const auto& g : growing) sides += active(g.sides[0]) + active(g.sides[1]);
        if (sides == 0) break;
        const int chunk = std::max(1, (std::max(1, s.jobs) + sides - 1) / sides);
        struct Try {
            size_t growing;
            int side, step;
        };
        std::vector<Input> tries;
        std::vector<Try> owners;
        for (size_t gi = 0; gi < growing.size(); ++gi) {
            auto& g = growing[gi];
            for (int si = 0; si < 2; ++si) {
                Side& side = g.sides[si];
                if (!active(side)) continue;
                if (side.want == 0) side.want = chunk;
                const int until = std::min(side.reach + side.want, kFarthest);
                for (int d = side.reach + 1; d <= until; ++d) {
                    int k = g.k0 + side.sign * d;
                    Input q;
                    if (!Moved(p, events[g.index], InStep(k, s.step), s, q)) break;
                    tries.push_back(std::move(q));
                    owners.push_back({gi, si, k});
                }
            }
        }
        auto results = tries.empty() ? std::vector<RunResult>{} : run(tries);
        // Each direction grows while its steps meet the goal, one after the other.
        for (size_t gi = 0; gi < growing.size(); ++gi) {
            auto& g = growing[gi];
            for (int si = 0; si < 2; ++si) {
                Side& side = g.sides[si];
                if (!active(side)) continue;
                const int until = std::min(side.reach + side.want, kFarthest);
                for (int d = side.reach + 1; d <= until; ++d) {
                    const int k = g.k0 + side.sign * d;
                    auto it = std::find_if(owners.begin(), owners.end(), [&](const Try& t) {
                        return t.growing == gi && t.side == si && t.step == k;
                    });
                    size_t at = static_cast<size_t>(it - owners.begin());
                    if (it == owners.end() || at >= results.size() || !goal.Met(results[at])) {
                        side.open = false;
                        break;
                    }
                    side.reach = d;
                }
                side.want = 0;
            }
        }
    }
    for (const auto& g : growing) {
        const Event e = events[g.index];
        Window w{e.press, e.release, TimeOf(p, e), (g.k0 - g.sides[0].reach - 1) * s.step,
                 (g.k0 + g.sides[1].reach) * s.step};
        measured[g.index] = {w, g.sides[0].open, g.sides[1].open, p};
    }
}

// Moves event e to the middle step of its window unless it is within `slack` steps of
// it; true when it moved. A side that completed as far as was measured counts as reaching
// that far from the other side, so the place does not creep outwards from pass to pass.
bool Centre(Input& p, Event e, const Measured& m, const Settings& s, int slack) {
    if (m.lowOpen && m.highOpen) return false;  // the event hardly matters: left alone
    int first = StepOf(m.window.earliest, s.step) + 1;
    int last = StepOf(m.window.latest, s.step);
    if (m.highOpen) last = first + kFarthest;
    if (m.lowOpen) first = last - kFarthest;
    // The middle step; of two middle steps the later one, whose middle lies half a step
    // after the window's centre.
    const int k = (first + last + 1) / 2;
    Input q;
    if (std::abs(k - StepOf(TimeOf(p, e), s.step)) <= slack ||
        !Moved(p, e, InStep(k, s.step), s, q))
        return false;
    p = std::move(q);
    return true;
}

// Plays whole, with `proof`, the input and each window's first and last step and the steps
// just outside it that were measured; an event whose runs tell otherwise is measured again
// whole. False when the input itself does not meet the goal played whole.
bool Prove(const BatchRunner& run, const BatchRunner& proof, const Input& p,
           const std::vector<Event>& events, const Settings& s, const Goal& goal,
           std::vector<Measured>& measured, int* disproved) {
    struct Probe {
        size_t event;
        bool inside;
    };
    std::vector<Input> tries = {p};
    std::vector<Probe> probes = {{events.size(), true}};
    for (size_t i = 0; i < events.size(); ++i) {
        const Measured& m = measured[i];
        const int first = StepOf(m.window.earliest, s.step) + 1;
        const int last = StepOf(m.window.latest, s.step);
        std::vector<std::pair<int, bool>> steps = {{first, true}, {last, true}};
        if (!m.lowOpen) steps.push_back({first - 1, false});
        if (!m.highOpen) steps.push_back({last + 1, false});
        for (auto [k, inside] : steps) {
            Input q;
            if (!Moved(p, events[i], InStep(k, s.step), s, q)) continue;
            tries.push_back(std::move(q));
            probes.push_back({i, inside});
        }
    }
    // Runs played to their end prove themselves; the others are played again whole.
    auto results = run(tries);
    std::vector<Input> again;
    std::vector<size_t> at;
    for (size_t j = 0; j < tries.size(); ++j)
        if (j >= results.size() || results[j].told || !results[j].ok) {
            again.push_back(tries[j]);
            at.push_back(j);
        }
    results.resize(tries.size());
    auto whole = again.empty() ? std::vector<RunResult>{} : proof(again);
    for (size_t j = 0; j < at.size(); ++j)
        results[at[j]] = j < whole.size() ? whole[j] : RunResult{};
    if (!goal.Met(results[0])) return false;
    std::vector<size_t> wrong;
    for (size_t j = 1; j < probes.size() && j < results.size(); ++j)
        if (goal.Met(results[j]) != probes[j].inside &&
            (wrong.empty() || wrong.back() != probes[j].event))
            wrong.push_back(probes[j].event);
    if (disproved) *disproved += static_cast<int>(wrong.size());
    if (!wrong.empty())
        MeasureAll(proof, p, events, wrong, s, goal, measured, std::vector<bool>(events.size()));
    return true;
}

}  // namespace

std::vector<Window> Windows(const BatchRunner& run, Input& presses, const Settings& settings,
                            bool centre, const BatchRunner* proof, int* disproved) {
    auto base = run({presses});
    if (base.empty() || !base[0].completed) return {};
    const Goal goal{base[0].jumps};
    const auto events = Events(presses);
    std::vector<Measured> measured(events.size());
    std::vector<bool> done(events.size(), false);
    // Measures, all at once, the events not measured on the input as it stands: the game
    // plays the same input the same way, so an event measured on it keeps its window.
    auto measure = [&] {
        std::vector<size_t> which;
        for (size_t i = 0; i < events.size(); ++i)
            if (!done[i] || measured[i].at != presses) which.push_back(i);
        MeasureAll(run, presses, events, which, settings, goal, measured, done);
        for (size_t i : which) done[i] = true;
    };
    if (!centre) measure();
    // Moving one event can move the windows of the others, so the events are centred in
    // time order, pass after pass, each measured again on the input as it then stands,
    // until a pass moves none: its windows are those of the final input. Events farther
    // apart than a move can reach are measured and centred together, a wave at a time.
    // Once each is in the middle of its window, a neighbour's move that shifts the middle
    // by one step leaves it be: it stays within a step of the middle, and the passes end.
    constexpr int kPasses = 4;
    for (int pass = 0; centre && pass < kPasses; ++pass) {
        bool moved = false;
        std::vector<bool> centred(events.size(), false);
        for (size_t first = 0; first < events.size();) {
            std::vector<size_t> wave, stale;
            double last = -1e9;
            for (size_t i = first; i < events.size(); ++i) {
                if (centred[i]) continue;
                const double t = TimeOf(presses, events[i]);
                if (t - last <= settings.influence) continue;  // waits for a later wave
                wave.push_back(i);
                last = t;
            }
            for (size_t i : wave)
                if (!done[i] || measured[i].at != presses) stale.push_back(i);
            MeasureAll(run, presses, events, stale, settings, goal, measured, done);
            for (size_t i : stale) done[i] = true;
            for (size_t i : wave) {
                centred[i] = true;
                if (Centre(presses, events[i], measured[i], settings, pass == 0 ? 0 : 1))
                    moved = true;
            }
            while (first < events.size() && centred[first]) ++first;
        }
        if (!moved) break;
    }
    // The windows as the events now stand.
    measure();
    if (proof && !Prove(run, *proof, presses, events, settings, goal, measured, disproved))
        return {};
    std::vector<Window> out;
    for (size_t i = 0; i < events.size(); ++i) {
        measured[i].window.at = TimeOf(presses, events[i]);
        out.push_back(measured[i].window);
    }
    return out;
}

int TooClose(const Input& presses, double gap) {
    double last = -1;
    int index = 0;
    for (size_t i = 0; i < presses.size(); ++i, index += 2) {
        if (i > 0 && presses[i - 1].held()) return index;
        if (last >= 0 && presses[i].down < last + gap - 1e-6) return index;
        if (presses[i].held()) continue;
        if (presses[i].up < presses[i].down + gap - 1e-6) return index + 1;
        last = presses[i].up;
    }
    return -1;
}

std::string ReplayText(const Input& presses, const std::string& header) {
    std::string text;
    std::istringstream in(header);
    std::string line;
    while (std::getline(in, line)) text += "# " + line + "\n";
    char buf[64];
    for (const Press& p : presses) {
        std::snprintf(buf, sizeof buf, "%.3f down\n", p.down);
        text += buf;
        if (p.held()) continue;
        std::snprintf(buf, sizeof buf, "%.3f up\n", p.up);
        text += buf;
    }
    return text;
}

bool ParseReplay(const std::string& text, const std::string& source, Input& out,
                 std::string* error) {
    std::vector<App::InputEvent> events;
    if (!App::ParseInputScript(text, source, events, error)) return false;
    out.clear();
    for (const auto& e : events) {
        bool holding = !out.empty() && out.back().held();
        const char* problem = nullptr;
        if (e.down && holding) problem = "a press before the last one is released";
        if (!e.down && !holding) problem = "a release with no press";
        if (problem) {
            if (error) {
                char at[32];
                std::snprintf(at, sizeof at, "%.3f", e.time);
                *error = source + ": at " + at + " s: " + problem;
            }
            out.clear();
            return false;
        }
        if (e.down)
            out.push_back({e.time});
        else
            out.back().up = e.time;
    }
    return true;
}

namespace {

// The number after `"key":` in a trace line, or false.
bool Field(const std::string& line, const char* key, double& value) {
    auto at = line.find(key);
    if (at == std::string::npos) return false;
    const char* start = line.c_str() + at + std::strlen(key);
    char* end = nullptr;
    value = std::strtod(start, &end);
    return end != start;
}

// How far past a coin's centre the character's centre is surely past the coin, and how
// near a ring's centre it is inside it (half a ring cell and half a character).
constexpr double kPastCoin = 1.5;
constexpr double kInRing = 1.1;

}  // namespace

TraceReader::TraceReader(const MapMarks* marks, bool keepSteps, Joiner joiner)
    : marks_(marks),
      inside_(marks ? marks->rings.size() : 0, -1),
      // The steps are read only where a coin or a ring, or keeping them, asks for them.
      readSteps_(keepSteps || (marks && (marks->wantCoins || !marks->rings.empty()))),
      log_(keepSteps ? std::make_shared<StepLog>() : nullptr),
      joiner_(std::move(joiner)) {}

void TraceReader::Line(const std::string& line) {
    RunResult& r = r_;
    if (line.compare(0, 8, "{\"step\":") == 0) {
        double t, x, y;
        if (!Field(line, "\"t\":", t)) return;
        played_ = t;
        if (!readSteps_ || start_ < 0 || !Field(line, "\"x\":", x) || !Field(line, "\"y\":", y))
            return;
        t -= start_;
        if (log_) {
            log_->hashes.push_back(std::hash<std::string>{}(line));
            log_->times.push_back(t);
            if (!joiner_.joined()) joiner_.Step(*log_, log_->size() - 1);
        }
        if (!marks_) return;
        if (marks_->wantCoins && missed_ < 0 &&
            static_cast<size_t>(r.coins) < marks_->coins.size() &&
            x > marks_->coins[static_cast<size_t>(r.coins)] + kPastCoin)
            missed_ = t;
        for (size_t i = 0; i < marks_->rings.size(); ++i) {
            const auto& ring = marks_->rings[i];
            bool in = std::fabs(x - ring.x) < kInRing && std::fabs(y - ring.y) < kInRing;
            if (in && inside_[i] < 0) {
                inside_[i] = static_cast<int>(r.rings.size());
                r.rings.push_back({t, t});
            } else if (in) {
                r.rings[static_cast<size_t>(inside_[i])].second = t;
            }
        }
        return;
    }
    if (line.find("\"event\"") == std::string::npos) return;
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    std::string ev = j.value("event", "");
    // Input times count from the first start of play; trace times from the launch.
    if (ev == "start" && start_ < 0) start_ = j.value("t", 0.0);
    if (ev == "death" && r.deathTime < 0) r.deathTime = j.value("t", 0.0) - std::max(0.0, start_);
    if (ev == "coin") ++r.coins;
    // An event comes before the line of the step it happened in.
    if (log_ && ev == "coin") log_->coins.push_back(log_->size());
    if (log_ && ev == "jump") log_->jumps.push_back(log_->size());
    if (ev == "complete") {
        r.completed = true;
        if (r.endTime < 0) r.endTime = j.value("t", 0.0) - std::max(0.0, start_);
    }
}

RunResult TraceReader::Finish(const std::string& output, bool stopped) {
    // Stopped where it met a run played before, having taken every coin it passed: it
    // ends as that one.
    if (stopped && joiner_.joined() && missed_ < 0) return joiner_.Result(r_, *log_);
    RunResult r = r_;
    r.steps = log_;
    std::istringstream oin(output);
    std::string line;
    while (std::getline(oin, line)) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("percent")) continue;
        r.ok = true;
        r.percent = j.value("percent", 0);
        r.jumps = j.value("jumps", 0);
        if (j.value("completed", false)) r.completed = true;
    }
    double missed = missed_;
    if (stopped && !r.ok && missed >= 0) {
        // Stopped where it passed a coin untaken: it ended there as far as it matters.
        r.ok = true;
        r.completed = false;
    }
    if (!r.ok) r.error = "the game printed no summary";
    if (r.ok && marks_ && marks_->wantCoins &&
        (missed >= 0 || (r.completed && static_cast<size_t>(r.coins) < marks_->coins.size()))) {
        // A coin passed by is as good as a death there for a run that must take them all.
        if (missed < 0) missed = r.endTime;
        r.completed = false;
        if (r.deathTime < 0 || missed < r.deathTime) r.deathTime = missed;
    }
    if (r.ok && !r.completed && r.deathTime < 0) {
        // Stopped without dying or finishing (a run cut short): count it as reaching its end.
        r.deathTime = 1e9;
        r.ok = false;
        r.error = "the run ended without a death or the end of the level";
    }
    return r;
}

size_t StepLog::JumpsTo(size_t s) const {
    return static_cast<size_t>(std::upper_bound(jumps.begin(), jumps.end(), s) - jumps.begin());
}

size_t StepLog::CoinsTo(size_t s) const {
    return static_cast<size_t>(std::upper_bound(coins.begin(), coins.end(), s) - coins.begin());
}

Joiner::Joiner(std::vector<Tail> tails, std::vector<Bridge> bridges)
    : tails_(std::move(tails)),
      bridges_(std::move(bridges)),
      alikeTails_(tails_.size(), 0),
      alikeBridges_(bridges_.size(), 0),
      spent_(bridges_.size(), false) {}

namespace {

// Two runs' states alike at step s: the same state line and the same coins taken.
bool Alike(const StepLog& a, const StepLog& b, size_t s) {
    return s < a.size() && s < b.size() && a.hashes[s] == b.hashes[s] &&
           a.CoinsTo(s) == b.CoinsTo(s);
}

}  // namespace

bool Joiner::Step(const StepLog& own, size_t s) {
    if (joined()) return true;
    for (size_t c = 0; c < tails_.size(); ++c) {
        alikeTails_[c] = Alike(own, *tails_[c].run->steps, s) ? alikeTails_[c] + 1 : 0;
        if (alikeTails_[c] >= kJoinSteps &&
            own.times[s + 1 - kJoinSteps] - kJoinLead > tails_[c].same) {
            pieces_ = {{tails_[c].run.get(), tails_[c].run->steps->size() - 1}};
            at_ = s;
            return true;
        }
    }
    for (size_t b = 0; b < bridges_.size(); ++b) {
        if (spent_[b]) continue;
        alikeBridges_[b] = Alike(own, *bridges_[b].run->steps, s) ? alikeBridges_[b] + 1 : 0;
        if (alikeBridges_[b] < kJoinSteps ||
            own.times[s + 1 - kJoinSteps] - kJoinLead <= bridges_[b].from)
            continue;
        if (Cross(b, s)) {
            at_ = s;
            return true;
        }
        spent_[b] = true;  // met later, it leads no further
    }
    return false;
}

bool Joiner::Cross(size_t b, size_t s) {
    const Bridge& bridge = bridges_[b];
    const RunResult& run = *bridge.run;
    const StepLog& log = *run.steps;
    if (run.ok && !run.completed && run.deathTime >= 0 && run.deathTime + kActLag < bridge.to &&
        s < log.size()) {
        pieces_ = {{&run, log.size() - 1}};
        return true;
    }
    for (const Tail& tail : tails_) {
        const StepLog& theirs = *tail.run->steps;
        size_t alike = 0;
        for (size_t k = s + 1; k < log.size() && log.times[k] + kActLag < bridge.to; ++k) {
            alike = Alike(log, theirs, k) ? alike + 1 : 0;
            if (alike >= kJoinSteps && log.times[k + 1 - kJoinSteps] - kJoinLead > tail.same) {
                pieces_ = {{&run, k}, {tail.run.get(), theirs.size() - 1}};
                return true;
            }
        }
    }
    return false;
}

double Joiner::Earliest() const {
    double t = 1e18;
    for (const auto& c : tails_) t = std::min(t, c.same + kJoinLead);
    for (const auto& b : bridges_) t = std::min(t, b.from + kJoinLead);
    return t;
}

RunResult Joiner::Result(const RunResult& own, const StepLog& log) const {
    RunResult r = *pieces_.back().run;
    auto steps = std::make_shared<StepLog>();
    r.rings.clear();
    int jumps = 0;
    // Each piece's steps after the one before, from the run's own on.
    std::vector<Piece> all = {{&own, at_}};
    all.insert(all.end(), pieces_.begin(), pieces_.end());
    long before = -1;  // the last step of the piece before
    for (size_t i = 0; i < all.size(); ++i) {
        const StepLog& part = i == 0 ? log : *all[i].run->steps;
        const size_t from = static_cast<size_t>(before + 1), to = all[i].to;
        const double begin = before < 0 ? -1 : part.times[static_cast<size_t>(before)];
        const double end = part.times[to];
        const bool last = i + 1 == all.size();
        steps->hashes.insert(steps->hashes.end(), part.hashes.begin() + static_cast<long>(from),
                             part.hashes.begin() + static_cast<long>(to) + 1);
        steps->times.insert(steps->times.end(), part.times.begin() + static_cast<long>(from),
                            part.times.begin() + static_cast<long>(to) + 1);
        for (auto [mine, into] :
             {std::pair{&part.jumps, &steps->jumps}, std::pair{&part.coins, &steps->coins}})
            for (size_t k : *mine)
                if (static_cast<long>(k) > before && (last || k <= to)) into->push_back(k);
        const size_t upTo = before < 0 ? 0 : part.JumpsTo(static_cast<size_t>(before));
        jumps += last ? all[i].run->jumps - static_cast<int>(upTo)
                      : static_cast<int>(part.JumpsTo(to) - upTo);
        // The times inside rings, the piece's own, run on into the next piece's.
        for (auto ring : all[i].run->rings) {
            ring.first = std::max(ring.first, begin);
            if (!last) ring.second = std::min(ring.second, end);
            if (ring.first > ring.second) continue;
            if (!r.rings.empty() && ring.first <= begin + 1e-9 &&
                r.rings.back().second >= begin - 1e-9)
                r.rings.back().second = std::max(r.rings.back().second, ring.second);
            else
                r.rings.push_back(ring);
        }
        before = static_cast<long>(to);
    }
    r.jumps = jumps;
    r.steps = std::move(steps);
    r.told = true;
    return r;
}

namespace {

using EventTimes = std::vector<std::pair<long, bool>>;

EventTimes EventsOf(const Input& input) {
    EventTimes e;
    for (const Press& p : input) {
        e.push_back({std::lround(p.down * 1000), true});
        if (!p.held()) e.push_back({std::lround(p.up * 1000), false});
    }
    return e;
}

constexpr double kNever = 1e18;

// Seconds of the first event in which two inputs differ (kNever for the same input).
double FirstDifference(const EventTimes& a, const EventTimes& b) {
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    double t = kNever;
    if (i < a.size()) t = std::min(t, a[i].first / 1000.0);
    if (i < b.size()) t = std::min(t, b[i].first / 1000.0);
    return t;
}

// Seconds of the last event in which two inputs differ: after it they are the same, the
// input held or not alike. kNever where they end held and not.
double LastDifference(const EventTimes& a, const EventTimes& b) {
    size_t i = a.size(), j = b.size();
    while (i > 0 && j > 0 && a[i - 1] == b[j - 1]) --i, --j;
    if (i == a.size() && j == b.size()) {
        // No event alike at the end: the same from then on only where both end held or
        // both released.
        const bool heldA = !a.empty() && a.back().second, heldB = !b.empty() && b.back().second;
        if (heldA != heldB) return kNever;
    }
    double t = -kNever;
    if (i > 0) t = std::max(t, a[i - 1].first / 1000.0);
    if (j > 0) t = std::max(t, b[j - 1].first / 1000.0);
    return t;
}

// The input is held just after t seconds.
bool HeldAfter(const EventTimes& e, long ms) {
    auto it = std::upper_bound(e.begin(), e.end(), std::pair<long, bool>{ms, true});
    return it != e.begin() && std::prev(it)->second;
}

// The stretch around `at` seconds in which two inputs have the same events and the input
// held alike, or false where they differ at `at`.
bool SameAround(const EventTimes& a, const EventTimes& b, double at, double& from, double& to) {
    const long ms = std::lround(at * 1000);
    long lo = -1L << 40, hi = 1L << 40;
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        long t;
        if (j == b.size() || (i < a.size() && a[i] < b[j]))
            t = a[i++].first;
        else if (i == a.size() || b[j] < a[i])
            t = b[j++].first;
        else {
            ++i, ++j;
            continue;
        }
        if (t == ms) return false;
        if (t < ms) lo = std::max(lo, t);
        if (t > ms) hi = std::min(hi, t);
    }
    if (HeldAfter(a, lo) != HeldAfter(b, lo)) return false;
    from = lo / 1000.0;
    to = hi / 1000.0;
    return true;
}

constexpr double kFixedStep = 0.02;  // the game's fixed step, to leave room for a meeting
constexpr size_t kTails = 6;         // the kept runs a run is compared with, step by step
constexpr size_t kBridges = 8;       // and the kept runs it may cross to them by

}  // namespace

Joiner RunStore::JoinerFor(const std::vector<std::pair<long, bool>>& events, double until) const {
    std::vector<Joiner::Tail> tails;
    std::vector<Joiner::Bridge> bridges;
    // A bridge has the run's first event from `until` on, the one it is tried for.
    auto first = std::lower_bound(events.begin(), events.end(),
                                  std::pair<long, bool>{std::lround(until * 1000), false});
    for (auto k = kept_.rbegin(); k != kept_.rend(); ++k) {
        double same = LastDifference(events, k->events);
        if (same < kNever) tails.push_back({k->run, same});
        double from, to;
        if (until < kNever &&
            (first == events.end() ||
             std::binary_search(k->events.begin(), k->events.end(), *first)) &&
            SameAround(events, k->events, until, from, to) &&
            from + kJoinLead + kJoinSteps * kFixedStep < until)
            bridges.push_back({k->run, from, to});
    }
    // The tails alike from the earliest on and the bridges alike the longest after the
    // run's own steps end, the latest kept first.
    std::stable_sort(tails.begin(), tails.end(),
                     [](const auto& a, const auto& b) { return a.same < b.same; });
    if (tails.size() > kTails) tails.resize(kTails);
    std::stable_sort(bridges.begin(), bridges.end(),
                     [](const auto& a, const auto& b) { return a.to > b.to; });
    if (bridges.size() > kBridges) bridges.resize(kBridges);
    return Joiner(std::move(tails), std::move(bridges));
}

std::optional<RunResult> RunStore::Known(const Input& input) const {
    const EventTimes events = EventsOf(input);
    const Kept* same = nullptr;  // the kept run whose input stays the same the longest
    double until = -1;
    for (const Kept& k : kept_) {
        double t = FirstDifference(events, k.events);
        if (t >= until) {
            until = t;
            same = &k;
        }
    }
    if (!same) return std::nullopt;
    const RunResult& played = *same->run;
    auto told = [](RunResult r) {
        r.told = true;
        return r;
    };
    if (until >= kNever) return played;
    // Dead before the first event that differs could act.
    if (!played.completed && played.deathTime >= 0 && played.deathTime + kActLag < until)
        return told(played);
    // Played alike up to there: where it meets another kept run that plays on as this
    // input would, it goes on as that one.
    const StepLog& log = *played.steps;
    size_t steps = 0;
    while (steps < log.size() && log.times[steps] + kActLag < until) ++steps;
    Joiner joiner = JoinerFor(events, until);
    const size_t from = static_cast<size_t>(
        std::lower_bound(log.times.begin(), log.times.end(), joiner.Earliest()) -
        log.times.begin());
    for (size_t s = from; s < steps; ++s)
        if (joiner.Step(log, s)) return joiner.Result(played, log);
    return std::nullopt;
}

Joiner RunStore::Follow(const Input& input) const { return JoinerFor(EventsOf(input), kNever); }

void RunStore::Add(const Input& input, const RunResult& result) {
    if (!result.ok || !result.steps || capacity_ == 0) return;
    kept_.push_back({EventsOf(input), std::make_shared<RunResult>(result)});
    if (kept_.size() > capacity_) kept_.erase(kept_.begin());
}

RunResult ParseRun(const std::string& trace, const std::string& output, const MapMarks* marks) {
    TraceReader reader(marks);
    std::istringstream tin(trace);
    std::string line;
    while (std::getline(tin, line)) reader.Line(line);
    return reader.Finish(output);
}

namespace {

void CollectMarks(const nlohmann::json& node, MapMarks& marks) {
    if (node.is_array()) {
        for (const auto& child : node) CollectMarks(child, marks);
        return;
    }
    if (!node.is_object()) return;
    auto tpl = node.find("template");
    auto pos = node.find("position");
    if (tpl != node.end() && tpl->is_string() && pos != node.end() && pos->is_array() &&
        pos->size() >= 2 && (*pos)[0].is_number() && (*pos)[1].is_number()) {
        const std::string name = *tpl;
        const double x = (*pos)[0], y = (*pos)[1];
        if (name.find("Items/Coin") != std::string::npos) marks.coins.push_back(x);
        if (name.find("Items/Ring") != std::string::npos) marks.rings.push_back({x, y});
    }
    for (const auto& [key, value] : node.items())
        if (value.is_structured()) CollectMarks(value, marks);
}

}  // namespace

MapMarks ReadMarks(const std::string& mapJson) {
    MapMarks marks;
    auto j = nlohmann::json::parse(mapJson, nullptr, false);
    if (j.is_discarded()) return marks;
    CollectMarks(j, marks);
    std::sort(marks.coins.begin(), marks.coins.end());
    return marks;
}

bool CompletesWhole(const BatchRunner& whole, const Input& presses, const MapMarks& marks,
                    RunResult* result) {
    auto played = whole({presses});
    RunResult r = played.empty() ? RunResult{} : played[0];
    if (result) *result = r;
    return r.ok && r.completed &&
           (!marks.wantCoins || static_cast<size_t>(r.coins) >= marks.coins.size());
}

BatchRunner Remembering(BatchRunner run) {
    auto known = std::make_shared<std::unordered_map<std::string, RunResult>>();
    return [run = std::move(run), known](const std::vector<Input>& batch) {
        std::vector<std::string> keys;
        std::vector<Input> fresh;
        std::unordered_map<std::string, size_t> asked;  // each new input once in the batch
        for (const auto& input : batch) {
            keys.push_back(ReplayText(input, ""));
            if (!known->count(keys.back()) && asked.emplace(keys.back(), fresh.size()).second)
                fresh.push_back(input);
        }
        std::vector<RunResult> played = fresh.empty() ? std::vector<RunResult>{} : run(fresh);
        std::vector<RunResult> out;
        for (const auto& key : keys) {
            auto it = asked.find(key);
            if (it == asked.end()) {
                out.push_back(known->at(key));
            } else if (it->second < played.size()) {
                // A run the game failed to play is not kept: it may play the next time.
                if (played[it->second].ok) known->emplace(key, played[it->second]);
                out.push_back(played[it->second]);
            } else {
                out.push_back({});
            }
        }
        return out;
    };
}

Figures FiguresOf(const Input& presses, const std::vector<Window>& windows) {
    Figures f;
    f.inputs = presses.size();
    for (size_t i = 1; i < presses.size(); ++i) {
        double gap = presses[i].down - presses[i - 1].down;
        if (i == 1 || gap < f.shortestGap) f.shortestGap = gap;
    }
    for (size_t i = 0; i < windows.size(); ++i)
        if (i == 0 || windows[i].width() < f.narrowest) f.narrowest = windows[i].width();
    return f;
}

}  // namespace Solver
