#pragma once
// Letterboxes the camera on screens narrower than `minRat`, keeping a 9:6 view.
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Bontu::MainGame {

class CamAspectRatioControl : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> cam;
    float heightRat = 6;
    float widthRat = 9;
    float minRat = 1.2f;

    BR_COMPONENT(CamAspectRatioControl, Engine::Component, cam, heightRat, widthRat, minRat)

    void Start() override;
    void Update() override;
    // The viewport for a screen of this size.
    Engine::Rect ViewportFor(float width, float height) const;

private:
    void Apply();
    float lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace Bontu::MainGame
