#pragma once
// The play trace (JSON Lines): one line per fixed step with the main character's
// state, and one line per event (start, jump, death, respawn, mode, gravity, size,
// speed, coin, checkpoint, complete, scene).
#include <cstdio>
#include <string>

#include "engine/core/World.h"

namespace App {

class TraceWriter : public Engine::System {
public:
    explicit TraceWriter(const std::string& file);
    ~TraceWriter() override;
    bool ok() const { return out_ != nullptr; }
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
    void Event(const char* name, const std::string& extra = "");
    static std::string Fields(const State& s);
    void CheckEvents(const State& now);
    void CheckCompleted();

    FILE* out_ = nullptr;
    uint64_t step_ = 0;
    State last_;
    int jumps_ = 0, coins_ = 0, checkpoints_ = 0, attempts_ = 0;
    bool wasOver_ = false, wasCompleted_ = false;
    std::string scene_;
    int handlers_[3] = {0, 0, 0};
    bool started_ = false;
};

}  // namespace App
