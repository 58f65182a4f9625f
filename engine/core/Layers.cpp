/*
 * Looks layers up both ways in one fixed table, where a name's position is its bit number; masks
 * are built from the same search.
 */
#include "engine/core/Layers.h"

#include <array>

namespace Engine::Layers {
namespace {
// Index is the layer number.
constexpr std::array<std::string_view, 32> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "",        "Water",  "UI",         "", "",
    "ground",  "wall",          "Player",         "Trigger", "Effect", "Background", "", "",
};
}  // namespace

int NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return "";
    return std::string(kNames[static_cast<size_t>(layer)]);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit, so "Water" and "UI" (layers 4 and 5) with a misspelt third
        // name still give 0x30.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace Engine::Layers
