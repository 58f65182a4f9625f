#pragma once
// Rich-text markup of interface texts: <color=#RRGGBB[AA]>…</color> (or a colour name),
// <b>…</b>, <i>…</i> (kept as plain), <br> and inline sprites <sprite=N>. A tag that is
// not understood is shown as written, so a typo never hides the rest of the text.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct TextRun {
    std::string text;  // empty for a sprite
    Color color;
    bool bold = false;
    int sprite = -1;  // index into the text's sprite sheet, or -1
    bool operator==(const TextRun&) const = default;
};

namespace RichText {
// Splits text into runs of one style. With rich off the whole text is one run.
std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool baseBold, bool rich = true);
// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (white, black, red, green, blue,
// yellow, cyan, magenta, orange, grey/gray, purple); false when not a colour.
bool ParseColor(std::string_view text, Color& out);
}  // namespace RichText

}  // namespace Engine
