#pragma once
// The authoring aid on a child of a mode portal: two marker lines around a reference
// point, from which it gives the portal the floor, ceiling and camera heights of its
// corridor. The level compiler applies the same rule (PortalCorridor.h); in play it only
// hides its lines.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class DrawLinePortal : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> top, bot;

    BR_COMPONENT(DrawLinePortal, Engine::Component, top, bot)

    void Start() override;
    void ResetOffset();
    void UpdateOffset(float sign);
    void UpadteLine();
    Engine::Vec3 reference() const { return targetPos; }

private:
    Engine::Vec3 targetPos{};
};
