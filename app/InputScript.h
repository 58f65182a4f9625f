#pragma once
// Scripted action input and replays: one "<seconds> down|up" a line, "#" comments,
// times counted from the level's first start of play and never going back.
#include <string>
#include <vector>

namespace App {

struct InputEvent {
    double time = 0;
    bool down = false;
};

// Reads a script file given on the command line (input, interface actions): a regular
// file of at most Engine::kMaxScriptFileBytes. On failure returns false and sets *error
// to "<file>: <problem>".
bool ReadScriptFile(const std::string& file, std::string& text, std::string* error);

// Parses the text of a script; on error returns false and sets *error to
// "<source>:<line>: <problem>".
bool ParseInputScript(const std::string& text, const std::string& source,
                      std::vector<InputEvent>& out, std::string* error);

// Replays events as game time passes.
class InputPlayer {
public:
    explicit InputPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}
    // Calls apply(event) for every event up to time, each once and in order; the event
    // keeps its own time, at which the game applies it.
    template <class F>
    void Advance(double time, F&& apply) {
        while (next_ < events_.size() && events_[next_].time <= time + 1e-9)
            apply(events_[next_++]);
    }
    bool finished() const { return next_ >= events_.size(); }
    void Rewind() { next_ = 0; }

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

}  // namespace App
