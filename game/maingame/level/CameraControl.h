#pragma once
// The child of the camera rig that carries the engine camera and the full-screen fade
// sprite: zooms (size and offset) and fades.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/LevelState.h"

class CameraControl : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    BR_COMPONENT(CameraControl, Engine::Component, cam, spriteRenderer)

    void Zoom(const ZoomParameter* param);
    // Fades the overlay in (IN) or out (OUT) over `time` seconds; NONE does nothing.
    void Fade(Bontu::Config::STATUS status, float time);
    void Update() override;

private:
    struct Move {
        bool active = false;
        float elapsed = 0, duration = 0;
        float from = 0, to = 0;
    };
    // Running zoom and fade, advanced every frame (game time).
    Move size_, offsetX_, offsetY_, alpha_;
    bool zoomPending_ = false;
    static void Advance(Move& m, float dt, float& value);
};
