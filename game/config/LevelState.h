#pragma once
// The live state of the level being played and the states a respawn restores: the
// play-field band, zoom, camera pin, colour channels, run settings, the start state
// and the practice checkpoint snapshot. Built at run time, never read from files.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "game/config/CharacterType.h"

namespace Bontu::Config {

// Three-way state of ring flips, the static camera and camera fades.
enum class STATUS : int { IN = 0, OUT = 1, NONE = 2 };

}  // namespace Bontu::Config

namespace Bontu::MainGame {

// Wall decoration modes of the transition walls.
enum class TRANSITION_MODE : int {
    NONE = 0,
    MODE_1 = 1,
    MODE_2 = 2,
    MODE_3 = 3,
    MODE_4 = 4,
    MODE_5 = 5,
    MODE_6 = 6,
    MODE_7 = 7,
    MODE_8 = 8,
    MODE_9 = 9,
    MODE_10 = 10,
    MODE_11 = 11
};

// Running speed settings of the speed portals.
enum class SPEED : int { ORANGE = 0, BLUE = 1, GREEN = 2, PINK = 3, RED = 4 };

}  // namespace Bontu::MainGame

// A camera zoom step: seconds, target orthographic size, target offset in the rig.
struct ZoomParameter {
    float duration = 0;
    float magnitude = 0;
    Engine::Vec2 offset{};
    BR_FIELDS(duration, magnitude, offset)
};

// Whether the camera is pinned at `pos` (IN), leaving the pin (OUT) or following (NONE).
struct StaticCamera {
    Bontu::Config::STATUS status = Bontu::Config::STATUS::IN;
    Engine::Vec3 pos{};
    BR_FIELDS(status, pos)
};

namespace Bontu::GameUI {

// The vertical band the play field is confined to in the flying modes.
struct GroundFix {
    float limitYMin = 0;
    float fixedPosition = 0;
    float limitYMax = 0;
    bool lock_y = false;
    BR_FIELDS(limitYMin, fixedPosition, limitYMax, lock_y)
};

}  // namespace Bontu::GameUI

namespace Bontu::MainGame {

// A default band per vehicle mode, set up on the character manager.
struct GroundConfig {
    std::string name;
    Config::CHARACTER portal = Config::CHARACTER::CUBE;
    GameUI::GroundFix groundFix;
    BR_FIELDS(name, portal, groundFix)
};

// One colour channel and its running transition.
struct ColorMoveFinish {
    Engine::Color currentColor{0, 0, 0, 0};
    Engine::Color targetColor{0, 0, 0, 0};
    bool finish = false;
    float timeLeft = 0;
    BR_FIELDS(currentColor, targetColor, finish, timeLeft)

    // A channel resting at a fixed colour.
    static ColorMoveFinish Fixed(Engine::Color c) { return {c, c, true, 0}; }
};

// The level's five colour channels.
struct ColorLevel {
    ColorMoveFinish background;
    ColorMoveFinish ground;
    ColorMoveFinish line;
    ColorMoveFinish obj;
    ColorMoveFinish deco;
    BR_FIELDS(background, ground, line, obj, deco)
};

// The live state of the level being played.
struct Levesldata {
    GameUI::GroundFix groundFix;
    float currentSpeed = 0;
    ZoomParameter cameraSize;
    bool isLand = false;
    ColorLevel color;
    Config::STATUS flip = Config::STATUS::IN;
    StaticCamera staticCamera;
    BR_FIELDS(groundFix, currentSpeed, cameraSize, isLand, color, flip, staticCamera)
};

}  // namespace Bontu::MainGame

namespace Bontu::Config {

using ::StaticCamera;
using ::ZoomParameter;
using GameUI::GroundFix;
using MainGame::ColorLevel;
using MainGame::ColorMoveFinish;
using MainGame::GroundConfig;
using MainGame::Levesldata;
using MainGame::SPEED;
using MainGame::TRANSITION_MODE;

// The level's start state, captured once after the character is created.
struct BeginPoint {
    Engine::Vec2 characterPos{};
    float size = 0;
    float gravity = 0;
    float speed = 0;
    ColorLevel color;
    int characterGroupId = 0;
    float position_y = 0;
    GroundFix groundFix;
    Engine::Vec3 velocity{};
    TRANSITION_MODE wallMode = TRANSITION_MODE::MODE_1;
    ZoomParameter cameraSize;
    STATUS flip = STATUS::IN;
    StaticCamera staticCamera;
    BR_FIELDS(characterPos, size, gravity, speed, color, characterGroupId, position_y, groundFix,
              velocity, wallMode, cameraSize, flip, staticCamera)
};

// One practice checkpoint's snapshot.
struct CheckPointData {
    int id = 0;
    bool isClone = false;
    Engine::Vec2 characterPos{};
    float gravity = 0;
    float speed = 0;
    float size = 0;
    ColorLevel color;
    bool island = false;
    int characterGroupId = 0;
    GroundFix groundFix;
    Engine::Vec2 velocity{};
    TRANSITION_MODE wallMode = TRANSITION_MODE::NONE;
    ZoomParameter cameraSize;
    STATUS flip = STATUS::IN;
    StaticCamera staticCamera;
    Engine::Vec3 posBackground{};
    BR_FIELDS(id, isClone, characterPos, gravity, speed, size, color, island, characterGroupId,
              groundFix, velocity, wallMode, cameraSize, flip, staticCamera, posBackground)
};

}  // namespace Bontu::Config

namespace Bontu::MainGame {
using Config::BeginPoint;
using Config::CheckPointData;
}  // namespace Bontu::MainGame
