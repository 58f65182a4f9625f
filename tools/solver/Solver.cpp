#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Solver {

namespace {

struct Search {
    const BatchRunner& run;
    const Settings& s;
    Outcome out;

    // Extends `presses` (which die at `death`) until the level is completed; false when
    // no press in the window before the death gets further.
    bool Extend(std::vector<double>& presses, double death) {
        if (out.runs >= s.maxRuns) return false;
        double earliest = presses.empty() ? 0.0 : presses.back() + s.minGap;
        earliest = std::max(earliest, death - s.window);
        std::vector<std::vector<double>> tries;
        for (double t = death - s.step; t >= earliest - 1e-9; t -= s.step) {
            auto p = presses;
            p.push_back(std::round(t * 1000) / 1000);
            tries.push_back(std::move(p));
        }
        if (tries.empty()) return false;
        auto results = run(tries);
        out.runs += static_cast<int>(tries.size());
        struct Option {
            size_t index;
            double reach;
        };
        std::vector<Option> options;
        for (size_t i = 0; i < results.size(); ++i) {
            const auto& r = results[i];
            if (!r.ok) continue;
            if (r.completed) {
                presses = tries[i];
                return true;
            }
            if (r.deathTime > death + s.step / 2) options.push_back({i, r.deathTime});
        }
        // The outcomes that survive longest first. Presses with the same outcome can
        // still differ later (a jump landing early leaves room for the next one), so
        // each outcome is tried with its latest, earliest and middle press.
        std::stable_sort(options.begin(), options.end(), [&](const Option& a, const Option& b) {
            if (std::fabs(a.reach - b.reach) > 1e-6) return a.reach > b.reach;
            return tries[a.index].back() > tries[b.index].back();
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
            if (Extend(next, o.reach)) {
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
    Search search{run, settings, {}};
    std::vector<double> presses;
    auto first = run({presses});
    search.out.runs = 1;
    if (first.empty() || !first[0].ok) return search.out;
    if (first[0].completed) {
        search.out.solved = true;
        return search.out;
    }
    search.out.furthest = first[0].deathTime;
    if (search.Extend(presses, first[0].deathTime)) {
        search.out.solved = true;
        search.out.presses = presses;
    }
    return search.out;
}

int StepOf(double t, double step) { return static_cast<int>(std::ceil(t / step - 1e-6)); }

namespace {

// A time inside fixed step k, halfway between its start and its end.
double InStep(int k, double step) { return std::round((k - 0.5) * step * 1000) / 1000; }

// Whether press i may stand at t: after the previous press is released, released
// before the next one.
bool Fits(const std::vector<double>& p, size_t i, double t, const Settings& s) {
    if (t <= 0) return false;
    if (i > 0 && t < p[i - 1] + s.hold + 0.005) return false;
    if (i + 1 < p.size() && t + s.hold > p[i + 1] - 0.005) return false;
    return true;
}

// Measures press i's window: the run of fixed steps around its own in which it still
// completes the level.
Window MeasureOne(const BatchRunner& run, const std::vector<double>& p, size_t i,
                  const Settings& s) {
    const int k0 = StepOf(p[i], s.step);
    constexpr int kChunk = 4;      // steps tried at once in each direction
    constexpr int kFarthest = 40;  // a window wider than this needs no more measuring
    int low = k0, high = k0;
    bool lowOpen = true, highOpen = true;
    for (int d = 1; (lowOpen || highOpen) && d <= kFarthest; d += kChunk) {
        std::vector<std::vector<double>> tries;
        std::vector<int> steps;
        for (int side : {-1, 1}) {
            if ((side < 0 && !lowOpen) || (side > 0 && !highOpen)) continue;
            for (int j = 0; j < kChunk; ++j) {
                int k = k0 + side * (d + j);
                double t = InStep(k, s.step);
                if (!Fits(p, i, t, s)) break;
                auto q = p;
                q[i] = t;
                tries.push_back(std::move(q));
                steps.push_back(k);
            }
        }
        auto results = tries.empty() ? std::vector<RunResult>{} : run(tries);
        // Each direction grows while its steps complete, one after the other.
        for (int side : {-1, 1}) {
            bool& open = side < 0 ? lowOpen : highOpen;
            int& edge = side < 0 ? low : high;
            if (!open) continue;
            for (int j = 0; j < kChunk && open; ++j) {
                int k = k0 + side * (d + j);
                auto it = std::find(steps.begin(), steps.end(), k);
                size_t at = static_cast<size_t>(it - steps.begin());
                if (it == steps.end() || at >= results.size() || !results[at].completed)
                    open = false;
                else
                    edge = k;
            }
        }
    }
    return {p[i], (low - 1) * s.step, high * s.step};
}

}  // namespace

std::vector<Window> Windows(const BatchRunner& run, std::vector<double>& presses,
                            const Settings& settings, bool centre) {
    std::vector<Window> out;
    // Moving one press can move the windows of the others, so the presses are centred
    // again until none moves (a few passes at most).
    constexpr int kPasses = 4;
    for (int pass = 0; pass < (centre ? kPasses : 1); ++pass) {
        out.clear();
        bool moved = false;
        for (size_t i = 0; i < presses.size(); ++i) {
            Window w = MeasureOne(run, presses, i, settings);
            if (centre) {
                int first = StepOf(w.earliest, settings.step) + 1;
                int last = StepOf(w.latest, settings.step);
                // The middle step; of two middle steps the later one, whose middle lies half
                // a step after the window's centre.
                double middle = InStep((first + last + 1) / 2, settings.step);
                if (std::fabs(middle - presses[i]) > 1e-6) {
                    presses[i] = middle;
                    moved = true;  // this pass's windows are measured again by the next
                }
            }
            out.push_back(w);
        }
        if (!moved) return out;
    }
    // Still moving after the last pass: the windows as the presses now stand.
    out.clear();
    for (size_t i = 0; i < presses.size(); ++i)
        out.push_back(MeasureOne(run, presses, i, settings));
    return out;
}

std::string ReplayText(const std::vector<double>& presses, double hold, const std::string& header) {
    std::string text;
    std::istringstream in(header);
    std::string line;
    while (std::getline(in, line)) text += "# " + line + "\n";
    char buf[64];
    for (double t : presses) {
        std::snprintf(buf, sizeof buf, "%.3f down\n%.3f up\n", t, t + hold);
        text += buf;
    }
    return text;
}

RunResult ParseRun(const std::string& trace, const std::string& output) {
    RunResult r;
    double start = -1;
    std::istringstream tin(trace);
    std::string line;
    while (std::getline(tin, line)) {
        if (line.find("\"event\"") == std::string::npos) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        std::string ev = j.value("event", "");
        // Input times count from the first start of play; trace times from the launch.
        if (ev == "start" && start < 0) start = j.value("t", 0.0);
        if (ev == "death" && r.deathTime < 0)
            r.deathTime = j.value("t", 0.0) - std::max(0.0, start);
        if (ev == "complete") r.completed = true;
    }
    std::istringstream oin(output);
    while (std::getline(oin, line)) {
        if (line.empty() || line[0] != '{') continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("percent")) continue;
        r.ok = true;
        r.percent = j.value("percent", 0);
        if (j.value("completed", false)) r.completed = true;
    }
    if (!r.ok) r.error = "the game printed no summary";
    if (r.ok && !r.completed && r.deathTime < 0) {
        // Stopped without dying or finishing (a run cut short): count it as reaching its end.
        r.deathTime = 1e9;
        r.ok = false;
        r.error = "the run ended without a death or the end of the level";
    }
    return r;
}

}  // namespace Solver
