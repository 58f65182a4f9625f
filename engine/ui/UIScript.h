#pragma once
// Scripted interface actions (--ui FILE): one action a line, "<seconds> click <name>",
// "<seconds> key <KEY>" (Escape, Space, Up, Down, Left, Right, Return or Enter, a letter
// such as Z, X or R, F1 to F12) or "<seconds> dump"; "#" starts a comment. Seconds are
// real time from the start of the run and must not go back.
#include <iosfwd>
#include <string>
#include <vector>

namespace Engine {

class UIScript {
public:
    enum class Kind { Click, Key, Dump };
    struct Action {
        double time = 0;
        Kind kind = Kind::Click;
        std::string argument;  // control name or key name
    };

    // On a malformed line returns false with "<source>:<line>: <problem>" in *error.
    bool Parse(const std::string& text, const std::string& source, std::string* error);
    bool Load(const std::string& file, std::string* error);
    // Performs every action whose time has come: clicks by name (a warning on `out` that
    // says why when the control is missing, hidden, outside the window or covered), key
    // presses for the next frame, dumps to `out`.
    void Apply(double realTime, std::ostream& out);
    void Apply(double realTime);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<Action>& actions() const { return actions_; }

private:
    std::vector<Action> actions_;
    size_t next_ = 0;
};

}  // namespace Engine
