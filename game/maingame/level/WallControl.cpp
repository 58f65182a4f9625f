#include "game/maingame/level/WallControl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/ObjControl.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::WallControl)

void WallControl::UpdateSizeByCamera() {
    Engine::Camera* cam = nullptr;
    if (CameraFollow::instance && CameraFollow::instance->cameraControl)
        cam = CameraFollow::instance->cameraControl->cam.get();
    if (!cam) cam = Engine::Camera::main();
    float size = cam ? cam->orthographicSize : 5.5f;
    float aspect = cam ? cam->aspect() : 16.0f / 9.0f;
    if (!(aspect > 0)) aspect = 16.0f / 9.0f;
    width = 2 * size * aspect;
    distanceIn = width / 2 + 0.5f;
    distanceOut = width / 2;
}

void WallControl::Init() {
    UpdateSizeByCamera();
    auto objs = gameObject()->GetComponentsInChildren<ObjControl>();
    float max = 0;
    for (auto* o : objs) max = std::max(max, o->transform().position().x);
    groupWalls.clear();
    int n = width > 0 ? static_cast<int>(std::ceil(max / width)) : 0;
    for (int i = 0; i < n; ++i) {
        GroupWall g;
        g.startPos = width * static_cast<float>(i);
        g.endPos = width * static_cast<float>(i + 1);
        for (auto* o : objs)
            if (!o->isGroup && o->transform().position().x <= g.endPos) {
                o->GetDefault();
                o->isGroup = true;
                g.walls.push_back(o);
            }
        groupWalls.push_back(std::move(g));
    }
    mapLength_ = max + offset;
    if (CameraFollow::instance) CameraFollow::instance->mapLength = mapLength_;
}

}  // namespace Bontu::MainGame
