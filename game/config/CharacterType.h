#pragma once
// The seven vehicle modes; a character group's id is its mode value.
namespace Bontu::Config {

enum class CHARACTER : int {
    CUBE = 0,
    SHIP = 1,
    BALL = 2,
    UFO = 3,
    WAVE = 4,
    ROBOT = 5,
    SPIDER = 6
};

}  // namespace Bontu::Config

namespace Bontu::MainMenu {
// The menu demo types its fields with the same values.
using CHARACTER = Config::CHARACTER;
}  // namespace Bontu::MainMenu

namespace Bontu::MainGame {

enum class Character : int {
    cube = 0,
    ship = 1,
    ball = 2,
    ufo = 3,
    wave = 4,
    robot = 5,
    spider = 6
};

}  // namespace Bontu::MainGame
