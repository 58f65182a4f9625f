/*
 * Turns a colour text into a colour: text starting with '#' goes to the rich text parser, and
 * other text is looked up by name in a table whose hex value goes back through the same function.
 */
#include "game/utilities/TryParseColor.h"

#include <cctype>
#include <string>

#include "engine/ui/RichText.h"

namespace Bontu::Utilities {

namespace {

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
        // tolower is undefined for negative values, hence the cast through unsigned char.
        for (char c : hex) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The table values start with '#', so the inner call takes the hex path and recursion ends
        // after one level: "Red", "red", "#FF0000FF".
        for (const auto& n : kNames)
            if (lower == n.name) return ParseColor(n.hex);
        return none;
    }
    Engine::Color c;
    return Engine::RichText::ParseColor(hex, c) ? c : none;
}

}  // namespace Bontu::Utilities
