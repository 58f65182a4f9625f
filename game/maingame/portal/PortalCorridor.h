#pragma once
// The floor, ceiling and camera heights of the corridor a mode portal switches to, from
// the mode and the height of the corridor's centre line. Header only and free of engine
// types, so the level compiler works them out with the very rule the game's authoring
// tool uses.
#include <cmath>

namespace Bontu::GameUI {

struct CorridorSize {
    float h = 0;          // distance between the two marker lines
    bool lock_y = false;  // closed corridor: fixed camera, visible ceiling
};

struct Corridor {
    float limitYMin = 0, fixedPosition = 0, limitYMax = 0;
    bool lock_y = false;
};

// The marker distance and lock of a vehicle mode (0 cube ... 6 spider); 0 and free for
// any other value.
inline CorridorSize CorridorSizeFor(int portal) {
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

// Rounds a 32-bit sum to 2 decimals in double precision, halves to even.
inline float Round2(float sum) {
    // Scaled by 100, rounded to a whole number with halves to even (the default rounding
    // direction), scaled back.
    return static_cast<float>(std::nearbyint(static_cast<double>(sum) * 100.0) / 100.0);
}

inline constexpr float kCorridorMargin = 1.25f;

// The corridor around centre line y with marker distance h: the ceiling 1.25 above the
// top marker, the floor 1.25 below the bottom one, the camera half way.
inline Corridor CorridorAt(float y, float h, bool lock_y) {
    Corridor c;
    float half = h / 2;
    c.limitYMax = Round2(y + half + kCorridorMargin);
    c.limitYMin = Round2(y - half - kCorridorMargin);
    c.fixedPosition = Round2((c.limitYMax + c.limitYMin) / 2);
    c.lock_y = lock_y;
    return c;
}

// Where the centre line must lie for the corridor's floor to be at `floor`.
inline float CentreForFloor(float floor, float h) { return floor + h / 2 + kCorridorMargin; }

}  // namespace Bontu::GameUI
