#include "game/maingame/portal/PortalCorridor.h"

#include <cmath>

namespace Bontu::GameUI {

namespace {
constexpr float kMargin = 1.25f;
}

CorridorSize CorridorSizeFor(int portal) {
    switch (portal) {
        case 0:  // cube
        case 5:  // robot
            return {9, false};
        case 1:  // ship
        case 3:  // ufo
        case 4:  // wave
            return {10, true};
        case 2:  // ball
            return {8, true};
        case 6:  // spider
            return {9, true};
        default:
            return {0, false};
    }
}

float Round2(float sum) {
    // Scaled by 100, rounded to the nearest whole number with halves to even (the
    // default rounding direction), scaled back.
    double scaled = static_cast<double>(sum) * 100.0;
    return static_cast<float>(std::nearbyint(scaled) / 100.0);
}

Corridor CorridorAt(float y, float h, bool lock_y) {
    Corridor c;
    float half = h / 2;
    c.limitYMax = Round2(y + half + kMargin);
    c.limitYMin = Round2(y - half - kMargin);
    c.fixedPosition = Round2((c.limitYMax + c.limitYMin) / 2);
    c.lock_y = lock_y;
    return c;
}

float CentreForFloor(float floor, float h) { return floor + h / 2 + kMargin; }

}  // namespace Bontu::GameUI
