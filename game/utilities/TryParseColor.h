#pragma once
// Colour texts of the configuration ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few
// colour names) to colours with channels 0..1.
#include <string_view>

#include "engine/core/Math.h"

namespace Bontu::Utilities {

class TryParseColor {
public:
    // (0, 0, 0, 0) for a text that does not parse.
    static Engine::Color ParseColor(std::string_view hex);
};

}  // namespace Bontu::Utilities
