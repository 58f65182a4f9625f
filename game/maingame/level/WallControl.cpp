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
    // Each object goes to the first group whose end is at or past it, in one pass.
    auto end = [this](int i) { return width * static_cast<float>(i + 1); };
    std::vector<std::vector<ObjControl*>> members(static_cast<size_t>(n));
    for (auto* o : objs) {
        if (o->isGroup || n == 0) continue;
        float x = o->transform().position().x;
        float guess = std::ceil(x / width) - 1;
        int k = guess <= 0 ? 0 : guess >= static_cast<float>(n) ? n : static_cast<int>(guess);
        while (k > 0 && x <= end(k - 1)) --k;
        while (k < n && !(x <= end(k))) ++k;
        if (k < n) members[static_cast<size_t>(k)].push_back(o);
    }
    for (int i = 0; i < n; ++i) {
        GroupWall g;
        g.startPos = width * static_cast<float>(i);
        g.endPos = end(i);
        for (auto* o : members[static_cast<size_t>(i)]) {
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
