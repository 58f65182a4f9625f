#include "game/utilities/TryParseColor.h"

#include <cctype>
#include <string>

namespace Bontu::Utilities {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    const char* name;
    const char* hex;
};
const Named kNames[] = {
    {"red", "#FF0000FF"},      {"cyan", "#00FFFFFF"},      {"blue", "#0000FFFF"},
    {"darkblue", "#0000A0FF"}, {"lightblue", "#ADD8E6FF"}, {"purple", "#800080FF"},
    {"yellow", "#FFFF00FF"},   {"lime", "#00FF00FF"},      {"fuchsia", "#FF00FFFF"},
    {"white", "#FFFFFFFF"},    {"silver", "#C0C0C0FF"},    {"grey", "#808080FF"},
    {"gray", "#808080FF"},     {"black", "#000000FF"},     {"orange", "#FFA500FF"},
    {"brown", "#A52A2AFF"},    {"maroon", "#800000FF"},    {"green", "#008000FF"},
    {"olive", "#808000FF"},    {"navy", "#000080FF"},      {"teal", "#008080FF"},
    {"aqua", "#00FFFFFF"},     {"magenta", "#FF00FFFF"},
};

}  // namespace

Engine::Color TryParseColor::ParseColor(std::string_view hex) {
    const Engine::Color none{0, 0, 0, 0};
    if (hex.empty()) return none;
    if (hex[0] != '#') {
        std::string lower;
        for (char c : hex) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNames)
            if (lower == n.name) return ParseColor(n.hex);
        return none;
    }
    std::string_view d = hex.substr(1);
    size_t n = d.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return none;
    float ch[4] = {1, 1, 1, 1};
    bool shortForm = n <= 4;
    size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        int v;
        if (shortForm) {
            int a = HexDigit(d[i]);
            if (a < 0) return none;
            v = a * 17;
        } else {
            int a = HexDigit(d[2 * i]), b = HexDigit(d[2 * i + 1]);
            if (a < 0 || b < 0) return none;
            v = a * 16 + b;
        }
        ch[i] = static_cast<float>(v) / 255.0f;
    }
    return Engine::Color{ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace Bontu::Utilities
