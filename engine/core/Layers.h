#pragma once
// The project's table of physics and drawing layers (0 to 31) and their masks.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Layers {

// -1 for an unknown name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
uint32_t GetMask(std::initializer_list<std::string_view> names);
constexpr uint32_t kAll = 0xFFFFFFFFu;

}  // namespace Engine::Layers
