#pragma once
// A level trigger that zooms, pins, shakes or fades the camera when the character enters
// it. The zoom and pin it applies are kept in the level state, so practice checkpoints
// capture them and a respawn restores them.
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "game/config/LevelState.h"
#include "game/easing/EaseObject.h"
#include "game/maingame/level/Trigger.h"

enum class CAMERA_SIZE : int { ZOOM_IN = 0, NORMAL = 1, ZOOM_OUT = 2 };

class CameraTrigger : public Trigger {
public:
    enum class CAMERA_TRIGGER_MODE : int { ZOOM = 0, STATIC = 1, SHAKE = 2, FADE = 3 };

    CAMERA_TRIGGER_MODE mode = CAMERA_TRIGGER_MODE::ZOOM;
    float duration = 1;
    float magnitude = 0.1f;
    Bontu::Config::STATUS status = Bontu::Config::STATUS::IN;
    Engine::Vec3 staticPos{};
    ZoomParameter param;
    Bontu::Easing::EaseSettings easeSettings;
    // Carried for the level editor; not read at play.
    Bontu::Config::STATUS flip = Bontu::Config::STATUS::NONE;
    CAMERA_SIZE zoom = CAMERA_SIZE::NORMAL;
    std::vector<std::string> sprite;

    BR_COMPONENT(CameraTrigger, Trigger, mode, duration, magnitude, status, staticPos, param,
                 easeSettings, flip, zoom, sprite)

    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    // Applies the trigger's camera change.
    void Fire();
    void OnDisable() override;

private:
    Engine::TaskHandle shake_;
    Engine::Vec3 shakeHome_{};
};
