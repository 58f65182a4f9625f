#pragma once
// Small readers and writers the level compiler's parts share: numbers in options and in
// the map text, and the components of a template.
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace LevelC {

// A whole finite number no larger than `limit` in size; false for anything else.
bool ParseNumber(const std::string& text, float& out,
                 double limit = std::numeric_limits<float>::max());

// A number as the map text writes it: at most three decimals, no trailing zeros.
std::string Num(float v);

// The first component of `type` in a template, or null.
const nlohmann::json* FindComponent(const nlohmann::json& templ, const std::string& type);

}  // namespace LevelC
