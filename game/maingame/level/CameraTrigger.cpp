/*
 * Turns a collider's entry into one camera action, chosen by `mode`. Zoom and pin settings are
 * written to the level state before the camera is asked to act, so they are recorded even when no
 * rig exists. CheckPoint later copies them from there.
 */
#include "game/maingame/level/CameraTrigger.h"

#include "engine/physics/Collider2D.h"
#include "game/config/GameConfig.h"
#include "game/maingame/level/CameraControl.h"
#include "game/maingame/level/CameraFollow.h"

BR_REGISTER_COMPONENT(CameraTrigger)

using Bontu::Config::GameConfig;
using Bontu::MainGame::CameraFollow;

void CameraTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    // Other trigger colliders do not set it off.
    if (other.isTrigger) return;
    Fire();
}

void CameraTrigger::Fire() {
    CameraFollow* rig = CameraFollow::instance;
    CameraControl* control = rig ? rig->cameraControl.get() : nullptr;
    auto& level = GameConfig::levesldata;
    switch (mode) {
        case CAMERA_TRIGGER_MODE::ZOOM:
            if (level) level->cameraSize = param;
            if (control) control->Zoom(&param);
            break;
        case CAMERA_TRIGGER_MODE::STATIC:
            if (level) level->staticCamera = StaticCamera{status, staticPos};
            if (rig) rig->StaticCamera(status, staticPos, easeSettings.Time);
            break;
        case CAMERA_TRIGGER_MODE::SHAKE:
            if (!rig || !control) break;
            // The shake goes on in rounds while the trigger lives; entering again does
            // not stack a second one.
            if (shake_) break;
            // Saved before the task moves anything. A stopped task never reaches its own restoring
            // step, so OnDisable needs this position.
            shakeHome_ = control->transform().localPosition();
            // The task is started on this trigger, which keeps the handle to stop it.
            shake_ = StartCoroutine(rig->Shake(duration, magnitude, true));
            break;
        case CAMERA_TRIGGER_MODE::FADE:
            if (control) control->Fade(status, easeSettings);
            break;
    }
}

void CameraTrigger::OnDisable() {
    // The shake stops with the trigger; the camera goes back to where it stood.
    if (!shake_) return;
    StopCoroutine(shake_);
    // An empty handle lets a later entry start a new shake.
    shake_ = {};
    if (CameraFollow* rig = CameraFollow::instance)
        if (CameraControl* control = rig->cameraControl.get())
            control->transform().SetLocalPosition(shakeHome_);
}
