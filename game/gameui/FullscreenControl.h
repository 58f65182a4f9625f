#pragma once
// F11 switches the window between fullscreen and windowed in every scene; the choice is
// saved and applied again at the next start. Lives for the whole run.
#include "engine/core/Component.h"

namespace Bontu::GameUI {

class FullscreenControl : public Engine::Component {
    BR_COMPONENT(FullscreenControl, Engine::Component)
public:
    static inline FullscreenControl* instance = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Switches the window and saves the new mode when the switch worked.
    void Toggle();

private:
    bool duplicate_ = false;
};

}  // namespace Bontu::GameUI
