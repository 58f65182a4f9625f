#pragma once
// Draws the world each frame: for every enabled camera (by depth) it clears its
// viewport to the background colour and submits every enabled renderer on a layer
// the camera sees; Draw sorts by sorting layer and order and batches by texture.
#include "engine/core/World.h"

namespace Engine {

class RenderSystem : public System {
public:
    // Adds the render system to the World once (the platform and tests call it).
    static void Install();
    static RenderSystem& Get();

    void BeginFrame() override;
    void Render() override;
    // Submits the world's geometry for the current frame (Render does this).
    void SubmitWorld();

private:
    bool installed_ = false;
};

}  // namespace Engine
