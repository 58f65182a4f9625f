#pragma once
// The level solver: searches the presses and releases of the action input for a level by
// playing it in the real game, headless, and keeps the input that completes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Solver {

// The release time of a press still held: while a search runs, the last press may be held
// with no release chosen yet, to the end of the run.
inline constexpr double kHeld = 1e9;

// One press of the action input: down, then up, in game seconds from the first start of play.
struct Press {
    double down = 0;
    double up = kHeld;
    bool held() const { return up >= kHeld; }
    bool operator==(const Press&) const = default;
};

// The input of one run: presses in time order.
using Input = std::vector<Press>;

// The states a run went through, a fixed step at a time from the start of play, as its
// trace gives them: two runs at the same step with the same state line are in the same
// state there.
struct StepLog {
    std::vector<uint64_t> hashes;      // of each step's state line
    std::vector<double> times;         // each step's game seconds from the first start of play
    std::vector<size_t> jumps, coins;  // the step of each jump made and each coin taken
    size_t size() const { return hashes.size(); }
    // Jumps (coins) counted up to step s and at it.
    size_t JumpsTo(size_t s) const;
    size_t CoinsTo(size_t s) const;
};

// How one headless run of the game ended.
struct RunResult {
    bool completed = false;
    bool ok = false;        // the run produced a summary (false: the game failed to run)
    double deathTime = -1;  // game seconds from the first start of play, -1 without a death
    double endTime = -1;    // game seconds at which the level was completed, -1 if not
    int percent = 0;
    int jumps = 0;  // jumps the character made
    int coins = 0;  // secret coins taken
    // Game seconds (from the first start of play) at which the character was inside a ring,
    // from entering to leaving, for the rings the map holds.
    std::vector<std::pair<double, double>> rings;
    std::string error;
    // Its states step by step, where the runner keeps them; a run stopped early because it
    // met one played before carries that one's states on from there.
    std::shared_ptr<const StepLog> steps;
    // Told from runs played before (stopped where it met one, or not played at all),
    // rather than played to its end.
    bool told = false;
};

// What a run is measured against besides its deaths: the places of the map's secret coins
// and rings, read from its map.
struct MapMarks {
    std::vector<double> coins;  // x of each secret coin, from the left
    struct Ring {
        double x = 0, y = 0;
    };
    std::vector<Ring> rings;
    // A run that must take every coin fails where it passes one untaken.
    bool wantCoins = false;
};

// Reads the coins and rings of a map template's JSON; empty marks for text that is not one.
MapMarks ReadMarks(const std::string& mapJson);

// Plays a batch of inputs and returns one result per input, in order.
using BatchRunner = std::function<std::vector<RunResult>(const std::vector<Input>&)>;

// Plays `presses` once with `whole` (a runner that plays every run to its end) and tells
// whether they complete the level, with every coin when the marks want them; the run is
// left in `result`. Centring moves presses far apart at once, so what it leaves is proven so.
bool CompletesWhole(const BatchRunner& whole, const Input& presses, const MapMarks& marks,
                    RunResult* result = nullptr);

// A runner that plays each distinct input once: the game plays the same input the same
// way, so the result of an input played before (or twice in one batch) is reused.
BatchRunner Remembering(BatchRunner run);

struct Settings {
    double tap = 0.06;    // seconds a tap is held
    double gap = 0.05;    // least seconds from one input event (down or up) to the next
    double window = 1.2;  // seconds before a death in which a new event is tried
    double step = 0.02;   // spacing of the tried event times (one fixed step)
    int branches = 3;     // alternatives kept at each event for backtracking
    // Where a death comes back that no tap or held press gets past, presses held these
    // seconds and trains of taps these seconds apart are tried; a held press is also
    // released after a tap's length and after each of these holds.
    std::vector<double> holds = {0.10, 0.14, 0.20};
    std::vector<double> trains = {0.2, 0.3, 0.4};
    int maxRuns = 20000;  // gives up after this many runs
    // Where a death comes back, a press inside each ring passed up to this many seconds
    // before it is tried too: a ring missed can kill long after (the character falls past
    // the platform it launches to and runs on to a wall).
    double ringReach = 4.0;
    int jobs = 1;  // runs the batch runner plays at once, for sizing its batches
    // Events farther apart than these seconds are taken not to move each other's windows
    // while they are centred, and are measured together.
    double influence = 1.5;
};

struct Outcome {
    bool solved = false;
    Input presses;
    int runs = 0;
    double furthest = 0;  // latest death time reached, for the report of a failed search
};

// Taps are tried first at every death; only where no tap leads to the end is a press held
// and its release searched for, so a level that taps alone can clear costs no more. A held
// press that gets no further once let go is let go early, so that the next press can come.
// Where a death that neither got past comes back, medium holds and trains of taps are
// tried there too (a robot's medium hop, a UFO's climb).
Outcome Solve(const BatchRunner& run, const Settings& settings);

// Where one input event may go: the level is completed, every other event staying where
// it is, for every time in (earliest, latest]. An event acts on the first fixed step at or
// after its time, so the ends fall on fixed steps counted from the start of play. A press
// moved carries its release along (the hold keeps its length); a release moves alone.
// Completing means completing with the jumps of the input as it stands: a release moved
// into a jump the input does not make is outside its window.
struct Window {
    size_t press = 0;
    bool release = false;  // the press's up event, else its down
    double at = 0;
    double earliest = 0, latest = 0;
    double width() const { return latest - earliest; }
};

// The fixed step an event at t acts on, counted from the start of play (step k ends at
// k * step).
int StepOf(double t, double step);

// Measures each event's window by moving it one fixed step at a time earlier and later
// and replaying, never closer than `gap` to its neighbours. With centre set, each event,
// in order, is first moved to the middle of its window (presses are changed in place), and
// centred again, pass after pass, until each lies within a fixed step of the middle of its
// window as the others now stand. The windows returned are measured on the final input;
// none when the input does not complete the level.
//
// With `proof`, a runner that plays every run whole, the windows are proven at the end:
// each window's first and last step and the steps just outside it are played whole where
// their results were told, and an event whose proof differs is measured again whole;
// `disproved` counts those.
std::vector<Window> Windows(const BatchRunner& run, Input& presses, const Settings& settings,
                            bool centre, const BatchRunner* proof = nullptr,
                            int* disproved = nullptr);

// The first event (counted from 0, two per press) closer than `gap` to the one before it
// or out of order, or -1 when every event keeps its distance.
int TooClose(const Input& presses, double gap);

// The replay text: "<t> down" and "<t> up" lines for every press (a held press has no up
// line), with a comment header.
std::string ReplayText(const Input& presses, const std::string& header);

// Reads a replay's presses as the game reads its input ("<t> down" and "<t> up" lines,
// "#" comments); a down with no up after it is held to the end. False, with where and
// what in `error`, for text the game refuses, a press while one is held or a release
// with no press.
bool ParseReplay(const std::string& text, const std::string& source, Input& out,
                 std::string* error);

// How runs meet. The game is deterministic: a run plays as one played before while its
// input is the same, up to a little after the first event that differs (an event acts on
// the first frame at or after its time); and a run whose state is that of another for
// kJoinSteps steps in a row, with the same coins and the same input from kJoinLead seconds
// before those steps on (a press is kept that long for a landing), goes on as that one.
inline constexpr double kActLag = 0.05;  // longer than any frame
inline constexpr double kJoinLead = 0.2;
inline constexpr size_t kJoinSteps = 10;

// Where a run of one input meets a run played before, followed step by step as it plays.
// It meets a run whose input is the same from some time on (a tail) and goes on as that
// one; or it meets a run whose input is the same only for a while (a bridge), where that
// one dies within the while, or meets a tail within it, and goes on as that does.
class Joiner {
public:
    struct Tail {
        std::shared_ptr<const RunResult> run;  // with its steps
        double same = 0;                       // the inputs are the same from after this time on
    };
    struct Bridge {
        std::shared_ptr<const RunResult> run;
        double from = 0, to = 0;  // the inputs are the same in between
    };
    Joiner() = default;
    Joiner(std::vector<Tail> tails, std::vector<Bridge> bridges);
    // The run's step s (its log holds steps 0 to s); true once its end is known.
    bool Step(const StepLog& own, size_t s);
    bool joined() const { return !pieces_.empty(); }
    // Seconds of play before which no run can be met.
    double Earliest() const;
    // The run's result: its own up to the step it met a run at, and from there on that
    // run's, and that run's tail's after a bridge.
    RunResult Result(const RunResult& own, const StepLog& log) const;

private:
    // Where the bridge met at step s leads: a tail met within it, or its death.
    bool Cross(size_t bridge, size_t s);

    std::vector<Tail> tails_;
    std::vector<Bridge> bridges_;
    std::vector<size_t> alikeTails_, alikeBridges_;  // steps in a row each has been alike
    std::vector<bool> spent_;                        // a bridge that leads nowhere
    // The runs the result is pieced from after the run's own steps, each to the step it
    // ends at (the last to its end).
    struct Piece {
        const RunResult* run;
        size_t to;
    };
    std::vector<Piece> pieces_;
    size_t at_ = 0;  // the run's own steps end here
};

// The runs played, kept by their states to tell the results of inputs not played yet:
// an input that plays as a kept run up to that run's death dies there too, and one that
// plays as a kept run up to where that run meets another goes on as the other.
class RunStore {
public:
    explicit RunStore(size_t capacity = 3000) : capacity_(capacity) {}
    // The result of the input, where the runs kept tell it without playing.
    std::optional<RunResult> Known(const Input& input) const;
    // Follows a run of the input as it plays, to stop it where it meets a kept run.
    Joiner Follow(const Input& input) const;
    // Keeps a run (with its steps; a run without them is not kept).
    void Add(const Input& input, const RunResult& result);

private:
    struct Kept {
        std::vector<std::pair<long, bool>> events;  // (milliseconds, down) in time order
        std::shared_ptr<const RunResult> run;
    };
    // The tails and bridges a run of these events is followed with.
    Joiner JoinerFor(const std::vector<std::pair<long, bool>>& events, double until) const;
    std::vector<Kept> kept_;  // oldest first
    size_t capacity_;
};

// Reads a run's trace a line at a time, as the game writes it: its death, its end, the
// coins it takes and the times inside each ring. When the marks want every coin, a run
// that passes a coin without taking it counts as dying there.
class TraceReader {
public:
    // With `keepSteps` it keeps the states of the steps (see StepLog); with a joiner it
    // follows where the run meets one played before.
    explicit TraceReader(const MapMarks* marks = nullptr, bool keepSteps = false,
                         Joiner joiner = {});
    void Line(const std::string& line);
    // The run has met one played before: it goes on as that one, and may be stopped.
    bool Joined() const { return joiner_.joined(); }
    // Game seconds the run has played, from its launch, by its last step read.
    double Played() const { return played_; }
    // The run has passed a coin untaken that the marks want: however it goes on, it fails
    // there, and it may be stopped.
    bool Failed() const { return missed_ >= 0; }
    // The result, with the summary line of the run's output; `stopped`: the run was
    // stopped once it had failed or met another, before it printed a summary.
    RunResult Finish(const std::string& output, bool stopped = false);

private:
    const MapMarks* marks_;
    RunResult r_;
    double start_ = -1;  // the first start of play, in trace time
    double played_ = 0;
    double missed_ = -1;       // where the first coin was passed untaken, from the start of play
    std::vector<int> inside_;  // for each ring, its entry in r_.rings while inside, or -1
    bool readSteps_;
    std::shared_ptr<StepLog> log_;  // kept steps, or null
    Joiner joiner_;
};

// Reads the end of a run from its trace text and the summary line of its output.
RunResult ParseRun(const std::string& trace, const std::string& output,
                   const MapMarks* marks = nullptr);

// The figures of a replay that tell how hard its level is: presses, the shortest time
// from one press to the next, and the narrowest window of its events.
struct Figures {
    size_t inputs = 0;
    double shortestGap = 0;  // 0 with fewer than two presses
    double narrowest = 0;    // 0 without windows
};
Figures FiguresOf(const Input& presses, const std::vector<Window>& windows);

}  // namespace Solver
