#pragma once
// The parent of the level map: groups the map's objects into slices one view wide, brings
// the objects near the camera into view and takes those it has passed away, with the
// entrance and exit of the transition mode in force, and puts everything back where it
// belongs to the respawn point after a death. Each frame it looks only at the slices
// around the camera, so a long level costs what a short one does.
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/maingame/level/MoveControl.h"
#include "game/maingame/level/ObjControl.h"

namespace Bontu::MainGame {

struct GroupWall {
    float startPos = 0, endPos = 0;
    std::vector<Engine::Ref<ObjControl>> walls;
    bool Contains(float x) const { return startPos <= x && x < endPos; }
};

class WallControl : public Engine::Component {
public:
    std::vector<GroupWall> groupWalls;
    std::vector<Engine::Ref<ObjMove>> objMoves;
    float distanceIn = 9.5f;
    float distanceOut = 6.5f;
    float offset = 2;
    float width = 0;

    BR_COMPONENT(WallControl, Engine::Component, offset)

    void Start() override;
    void OnDestroy() override;

    void Init();
    void UpdateSizeByCamera();
    // The handlers of the camera's movement, the transition triggers and the respawn.
    void UpdatePosition(Engine::Vec3 cameraPosition);
    void ChangeModeEvent(TRANSITION_MODE mode);
    void UpdateWallNowEvent(const Config::CheckPointData& checkPoint);

    // The map length Init gave the camera.
    float mapLength() const { return mapLength_; }
    // A mode outside NONE..MODE_11 becomes MODE_1 (a plain fade), said once.
    static TRANSITION_MODE ValidMode(TRANSITION_MODE mode);

private:
    // The slices whose range overlaps [x - width, x + width].
    template <class F>
    void ForGroupsNear(float x, F&& f);
    bool NearGroup(const GroupWall& g, float x) const {
        return g.Contains(x) || g.Contains(x - width) || g.Contains(x + width);
    }
    // An object at objX that comes in `lead` farther ahead than others.
    bool InView(float objX, float lead, float cameraX) const {
        return objX - lead - cameraX < distanceIn && cameraX - objX < distanceOut;
    }

    float mapLength_ = 0;
    float sliceWidth_ = 0;  // the view's width when the slices were made
    int positionHandler_ = 0, modeHandler_ = 0, wallNowHandler_ = 0, endMapHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
