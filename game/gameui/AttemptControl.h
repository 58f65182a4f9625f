#pragma once
// The "Attempt N" label the level controller places in the level at every attempt.
#include "engine/core/Component.h"
#include "engine/render/TextMesh.h"

namespace Bontu::GameUI {

class AttemptControl : public Engine::Component {
public:
    Engine::Ref<Engine::TextMesh> attemptText;

    BR_COMPONENT(AttemptControl, Engine::Component, attemptText)

    // Shows the attempt counter at once, so the label reads right even before SetUp.
    void Awake() override;
    void SetUp(int att);
};

}  // namespace Bontu::GameUI
