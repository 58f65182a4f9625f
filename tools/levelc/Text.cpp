/*
 * Parses numbers from option text, prints them compactly and looks up components in template JSON,
 * with no state kept between calls.
 */
#include "Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace LevelC {

bool ParseNumber(const std::string& text, float& out, double limit) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so an end short of the text rejects input
    // such as 12abc.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || std::fabs(v) > limit)
        return false;
    out = static_cast<float>(v);
    return true;
}

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 5e-4f ? 0.0f : v);
    // The decimal point stops the loop, so 10.000 becomes 10 and not 1.
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

const nlohmann::json* FindComponent(const nlohmann::json& templ, const std::string& type) {
    if (!templ.contains("components") || !templ["components"].is_array()) return nullptr;
    for (const auto& c : templ["components"])
        if (c.is_object() && c.value("type", "") == type) return &c;
    return nullptr;
}

}  // namespace LevelC
