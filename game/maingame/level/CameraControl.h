#pragma once
// The child of the camera rig that carries the engine camera and the full-screen fade
// sprite: zooms (size and offset) and fades, through ease objects of the easing engine.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/LevelState.h"
#include "game/easing/EaseObject.h"

class CameraControl : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    BR_COMPONENT(CameraControl, Engine::Component, cam, spriteRenderer)

    // Eases the offset and the orthographic size; a newer zoom replaces a running one.
    void Zoom(const ZoomParameter* param);
    // Fades the overlay in (IN) or out (OUT) with the settings; NONE does nothing. A newer
    // fade replaces a running one.
    void Fade(Bontu::Config::STATUS status, const Bontu::Easing::EaseSettings& easeSettings);

private:
    std::shared_ptr<Bontu::Easing::EaseObject> zoomMove_, zoomSize_, fade_;
};
