/*
 * Refers to the row's background and its two labels, each of which may stay unset because SetUp
 * skips what is missing.
 */
#pragma once
// One statistics row: its name and value.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Bontu::GameUI {

class ItemStatControl : public Engine::Component {
public:
    // Takes the colour given to SetUp.
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Text> nameStatText;
    Engine::Ref<Engine::Text> parameterText;
    BR_COMPONENT(ItemStatControl, Engine::Component, bg, nameStatText, parameterText)

    void SetUp(const std::string& name, int parameter, Engine::Color color);
};

}  // namespace Bontu::GameUI
