#pragma once
#include <memory>
#include <string>

#include "engine/render/Draw.h"

namespace Engine {

// A font from the data folder ("Fonts/LeagueSpartan-Bold"); falls back to a built-in
// font when missing.
class Font {
public:
    virtual ~Font() = default;
    // Size in pixels of a line of text at `pixelSize`.
    virtual Vec2 Measure(const std::string& utf8, float pixelSize) const = 0;
    // Submits the text with its top left at `topLeft` (screen pixels).
    virtual void DrawText(const std::string& utf8, Vec2 topLeft, float pixelSize, Color color,
                          DrawKey key) const = 0;
    static std::shared_ptr<const Font> Load(const std::string& path);
};

}  // namespace Engine
