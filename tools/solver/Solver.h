#pragma once
// The level solver: searches press times for a level by playing it in the real game,
// headless, and keeps the inputs that complete it.
#include <functional>
#include <string>
#include <vector>

namespace Solver {

// How one headless run of the game ended.
struct RunResult {
    bool completed = false;
    bool ok = false;        // the run produced a summary (false: the game failed to run)
    double deathTime = -1;  // game seconds from the first start of play, -1 without a death
    int percent = 0;
    std::string error;
};

// Plays a batch of input lists and returns one result per list, in order.
using BatchRunner = std::function<std::vector<RunResult>(const std::vector<std::vector<double>>&)>;

struct Settings {
    double hold = 0.06;   // seconds each press is held
    double minGap = 0.1;  // seconds from one press to the next (at least 0.05 apart)
    double window = 1.2;  // seconds before a death in which a new press is tried
    double step = 0.02;   // spacing of the tried press times (one fixed step)
    int branches = 3;     // alternatives kept at each press for backtracking
    int maxRuns = 20000;  // gives up after this many runs
};

struct Outcome {
    bool solved = false;
    std::vector<double> presses;
    int runs = 0;
    double furthest = 0;  // latest death time reached, for the report of a failed search
};

Outcome Solve(const BatchRunner& run, const Settings& settings);

// Where one press may go: it completes the level, the other presses staying where they
// are, for every time in (earliest, latest]. A press acts on the first fixed step at or
// after its time, so the ends fall on fixed steps counted from the start of play.
struct Window {
    double press = 0;
    double earliest = 0, latest = 0;
    double width() const { return latest - earliest; }
};

// The fixed step a press at t acts on, counted from the start of play (step k ends at
// k * step).
int StepOf(double t, double step);

// Measures each press's window by moving it one fixed step at a time earlier and later
// and replaying. With centre set, each press, in order, is first moved to the middle
// of its window (presses are changed in place); the windows returned are measured
// once all presses have their final places: each press is centred again until none
// moves.
std::vector<Window> Windows(const BatchRunner& run, std::vector<double>& presses,
                            const Settings& settings, bool centre);

// The replay text: "<t> down" and "<t> up" lines for every press, with a comment header.
std::string ReplayText(const std::vector<double>& presses, double hold, const std::string& header);

// Reads the end of a run from its trace text and the summary line of its output.
RunResult ParseRun(const std::string& trace, const std::string& output);

}  // namespace Solver
