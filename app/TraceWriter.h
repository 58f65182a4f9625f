#pragma once
// The play trace (JSON Lines): one line per fixed step with the main character's
// state, and one line per event (start, jump, death, respawn, mode, gravity, size,
// speed, coin, checkpoint, mirror, portal, complete, scene). A mode change of the dual
// twin is a mode event marked "clone":true.
#include <cstdio>
#include <string>

#include "engine/core/World.h"

namespace App {

class RunReport;

class TraceWriter : public Engine::System {
public:
    // `exact`: numbers as they are, not rounded to three decimals, so that two runs
    // compare equal only where their states are the same.
    TraceWriter(const std::string& file, const RunReport& report, bool exact = false);
    ~TraceWriter() override;
    // False when the file cannot be opened or a write failed; error() says why.
    bool ok() const { return out_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    // Closes the file, reporting a failure of the last writes.
    bool Close();
    void AfterPhysics() override;
    void EndFrame() override;

private:
    struct State {
        bool valid = false;
        float x = 0, y = 0, vx = 0, vy = 0, gravity = 0, size = 1, speed = 0, angle = 0;
        int mode = 0;
        bool grounded = false, alive = false;
    };
    static State Read(void* character);
    // An event line with the time and the main character's position, and the event's
    // own number field `key` when given.
    void Event(const char* name, const char* key = nullptr, double value = 0);
    // An event line with one text or on/off field.
    void TextEvent(const char* name, const char* key, const std::string& text);
    void FlagEvent(const char* name, const char* key, bool on);
    void SceneEvent(const std::string& scene);
    // Writes one line; a failed write stops the trace with error().
    void WriteLine(const std::string& line);
    void CheckEvents(const State& now, const State& clone);
    void CheckCompleted();

    std::string file_;
    const RunReport& report_;
    FILE* out_ = nullptr;
    std::string error_;
    uint64_t step_ = 0;
    State last_, lastClone_;
    int jumps_ = 0, coins_ = 0, checkpoints_ = 0;
    bool wasCompleted_ = false;
    std::string scene_;
    bool mirror_ = false;
    int handlers_[4] = {0, 0, 0, 0};
    bool started_ = false;
    bool exact_ = false;
};

}  // namespace App
