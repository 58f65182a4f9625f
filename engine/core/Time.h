#pragma once
// Clocks of the frame loop. During a fixed step deltaTime reads the fixed step and
// time reads the fixed-step clock.
#include <cstdint>

namespace Engine::Time {

float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
double time();
double fixedTime();
double unscaledTime();  // real time since start
float timeScale();
void SetTimeScale(float s);
uint64_t frameCount();
bool inFixedStep();

// Maximum real frame time taken into account (longer frames are cut to this).
constexpr float kMaxFrameTime = 1.0f / 3.0f;
constexpr float kFixedStep = 0.02f;

}  // namespace Engine::Time

namespace Engine::Time::detail {
// The clock the World advances; read by the functions above.
struct Clock {
    double time = 0, fixedTime = 0, unscaledTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    uint64_t frameCount = 0, fixedStepCount = 0;
    bool inFixedStep = false;
};
Clock& clock();
}  // namespace Engine::Time::detail
