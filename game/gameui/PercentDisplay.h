#pragma once
// A per cent shown on a bar and its "N%" label; either may be missing.
#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

inline void ShowPercent(Engine::Slider* slider, Engine::Text* text, int value) {
    if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
    if (text) text->SetText(std::to_string(value) + "%");
}

}  // namespace Bontu::GameUI
