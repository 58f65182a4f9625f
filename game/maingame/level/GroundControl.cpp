/*
 * Keeps the ground rows and the background with the camera and moves the rows to new height
 * limits. CameraFollow publishes its position, and UpdatePosByCamera shifts this object along x,
 * then corrects the bands, the background and a hidden top row in local space. UpdateGround
 * animates the rows' heights separately.
 */
#include "game/maingame/level/GroundControl.h"

#include <cmath>

#include "game/config/EventsConfig.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/maingame/level/BackGroundControl.h"
#include "game/utilities/ObjectAnimator.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::GroundControl)

void GroundControl::Awake() {
    instance = this;
    for (auto* row : {groundTop.get(), groundBot.get()})
        if (row)
            if (auto* body = row->gameObject()->GetComponentInChildren<Engine::Rigidbody2D>(true))
                bands_.push_back(body->gameObject());
    bandX_ = transform().position().x;
}

void GroundControl::PlaceBands(float cameraX) {
    // A band holds its world x while the root moves: with bandX_ 10 and the camera at 12, still
    // within the slack, local x is -2. Beyond the slack it jumps to the camera and local x is 0.
    if (std::fabs(cameraX - bandX_) > kBandSlack) bandX_ = cameraX;
    for (auto& band : bands_)
        if (band) {
            Engine::Vec3 p = band->transform().localPosition();
            band->transform().SetLocalPosition({bandX_ - cameraX, p.y, p.z});
        }
}

void GroundControl::OnEnable() {
    // OnEnable can run again after a disable; the test keeps it to one registration, which lasts
    // until OnDestroy.
    if (!positionHandler_)
        positionHandler_ = Config::EventsConfig::AddUpdatePositionEvent(
            [this](Engine::Vec3 p) { UpdatePosByCamera(p); });
}

void GroundControl::OnDestroy() {
    Config::EventsConfig::RemoveUpdatePositionEvent(positionHandler_);
    if (instance == this) instance = nullptr;
}

void GroundControl::UpdatePosByCamera(Engine::Vec3 p) {
    transform().SetPosition({p.x, 0, 0});
    PlaceBands(p.x);
    if (background) {
        float z = background->transform().localPosition().z;
        // The root stays at y 0, so the camera's height can serve directly as the local height.
        background->transform().SetLocalPosition({0, p.y, z});
    }
    // A hidden top row travels above the view, ready to slide in from there when it is shown.
    if (groundTop && !groundTop->gameObject()->activeSelf())
        groundTop->transform().SetLocalPosition({0, p.y + topHeight, 0});
}

Engine::Task GroundControl::HideTopAfter(float seconds) {
    co_await Engine::Wait::Seconds(seconds);
    if (groundTop) groundTop->gameObject()->SetActive(false);
}

void GroundControl::UpdateGround(GameUI::GroundFix& fix, bool immediately) {
    float tTop = 0, tBot = 0;
    if (!immediately) {
        if (groundTop)
            tTop = std::fabs(groundTop->transform().position().y - fix.limitYMax) / speedMove;
        if (groundBot)
            tBot = std::fabs(groundBot->transform().position().y - fix.limitYMin) / speedMove;
    }
    if (fix.lock_y) {
        if (groundTop) groundTop->gameObject()->SetActive(true);
    } else {
        // `fix` is the caller's object, so the raised limit is written back to it as well as
        // stored in `groundFix`.
        fix.limitYMax += distandUp;
        if (hideTask_) StopCoroutine(hideTask_);
        // The hide is timed for the unraised limit; the extra distance is added to tTop only
        // afterwards, for the move.
        hideTask_ = StartCoroutine(HideTopAfter(tTop));
        tTop += distandUp / speedMove;
    }
    groundFix = fix;
    auto& animator = Utilities::ObjectAnimator::instance();
    if (groundTop) animator.SetMoveLocal(&groundTop->transform(), {0, fix.limitYMax, 0}, tTop);
    if (groundBot) animator.SetMoveLocal(&groundBot->transform(), {0, fix.limitYMin, 0}, tBot);
}

// Rows that are not set are skipped.
void GroundControl::Play(bool play) {
    for (auto* row : {background.get(), groundTop.get(), groundBot.get()})
        if (row) row->Play(play);
}

}  // namespace Bontu::MainGame
