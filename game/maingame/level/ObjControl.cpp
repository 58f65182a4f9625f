#include "game/maingame/level/ObjControl.h"

#include "engine/render/SpriteRenderer.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ObjControl)

void ObjControl::GetDefault() {
    if (active == ACTIVE::HIDE)
        for (auto* sr : gameObject()->GetComponentsInChildren<Engine::SpriteRenderer>(true))
            sr->SetEnabled(false);
    startPos = transform().localPosition();
    eulerAngle = transform().eulerAngles();
    startScale = transform().localScale();
}

void ObjControl::UpdateTrans() {
    transform().SetLocalPosition(startPos);
    transform().SetLocalScale(startScale);
    transform().SetEulerAngles(eulerAngle);
}

}  // namespace Bontu::MainGame
