/*
 * Reads and sets one process-wide clock, choosing fixed-step values while a fixed step runs and
 * frame values otherwise.
 */
#include "engine/core/Time.h"

namespace Engine::Time {

detail::Clock& detail::clock() {
    static Clock c;
    return c;
}

float deltaTime() {
    auto& c = detail::clock();
    return c.inFixedStep ? kFixedStep : c.deltaTime;
}
float unscaledDeltaTime() { return detail::clock().unscaledDeltaTime; }
float fixedDeltaTime() { return kFixedStep; }
double time() {
    auto& c = detail::clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
double fixedTime() { return detail::clock().fixedTime; }
double unscaledTime() { return detail::clock().unscaledTime; }
float timeScale() { return detail::clock().timeScale; }
// Negative scales become 0, which stops game time: World::Frame multiplies the real frame time by
// this value.
void SetTimeScale(float s) { detail::clock().timeScale = s < 0 ? 0 : s; }
uint64_t frameCount() { return detail::clock().frameCount; }
bool inFixedStep() { return detail::clock().inFixedStep; }

}  // namespace Engine::Time
