#pragma once
// The parent of the level map: groups the map's objects into slices one view wide and
// sets the camera's map length when a map is prepared.
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/maingame/level/ObjControl.h"

namespace Bontu::MainGame {

struct GroupWall {
    float startPos = 0, endPos = 0;
    std::vector<Engine::Ref<ObjControl>> walls;
};

class WallControl : public Engine::Component {
public:
    std::vector<GroupWall> groupWalls;
    float distanceIn = 9.5f;
    float distanceOut = 6.5f;
    float offset = 2;
    float width = 0;

    BR_COMPONENT(WallControl, Engine::Component, offset)

    void Init();
    void UpdateSizeByCamera();
    // The map length Init gave the camera.
    float mapLength() const { return mapLength_; }

private:
    float mapLength_ = 0;
};

}  // namespace Bontu::MainGame
