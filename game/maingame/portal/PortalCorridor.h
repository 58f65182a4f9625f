#pragma once
// The floor, ceiling and camera heights of the corridor a mode portal switches to, from
// the mode and the height of the corridor's centre line. Free of engine types, so the
// level compiler works them out with the very rule the game's authoring tool uses.
namespace Bontu::GameUI {

struct CorridorSize {
    float h = 0;         // distance between the two marker lines
    bool lock_y = false;  // closed corridor: fixed camera, visible ceiling
};

struct Corridor {
    float limitYMin = 0, fixedPosition = 0, limitYMax = 0;
    bool lock_y = false;
};

// The marker distance and lock of a vehicle mode (0 cube ... 6 spider); 0 and free for
// any other value.
CorridorSize CorridorSizeFor(int portal);

// Rounds a 32-bit sum to 2 decimals in double precision, halves to even.
float Round2(float sum);

// The corridor around centre line y with marker distance h: the ceiling 1.25 above the
// top marker, the floor 1.25 below the bottom one, the camera half way.
Corridor CorridorAt(float y, float h, bool lock_y);

// Where the centre line must lie for the corridor's floor to be at `floor`.
float CentreForFloor(float floor, float h);

}  // namespace Bontu::GameUI
