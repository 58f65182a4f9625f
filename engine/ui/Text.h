#pragma once
// A label: font, size, colour, alignment in its rectangle, word wrap, and rich text with
// inline sprites taken from a sprite sheet ("<sprite=N>" shows sprite N of the sheet).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace Engine {

enum class FontStyle { Normal, Bold };

// A list of sprites for inline use in texts, a JSON text resource:
// {"sprites": ["Atlases/ui/diff_easy", "Atlases/ui/diff_normal", ...]}.
class TextSpriteSheet {
public:
    std::vector<std::string> sprites;
    BR_FIELDS(sprites)
    // Sprite N, or nullptr when N is outside the sheet or the sprite is missing.
    std::shared_ptr<const SpriteFrame> Get(int index) const;
    static std::shared_ptr<const TextSpriteSheet> Load(const std::string& path);

private:
    mutable std::vector<std::shared_ptr<const SpriteFrame>> frames_;
    mutable std::vector<bool> tried_;
};

// One piece of a laid-out text, in canvas units from the top left of the text block.
struct TextPiece {
    int line = 0;
    float x = 0;
    float width = 0;
    std::string text;
    Color color;  // alpha below zero: the text's own colour
    bool bold = false;
    int sprite = -1;
};

struct TextLayout {
    std::vector<TextPiece> pieces;
    std::vector<float> lineWidths;
    float lineHeight = 0;
    Vec2 size;  // of the whole block
};

class Text : public Graphic {
    BR_COMPONENT(Text, Graphic, text, font, fontSize, fontStyle, alignment, richText, wrap,
                 lineSpacing, spriteSheet)
public:
    std::string text;
    Asset<Font> font{"Fonts/LeagueSpartan-Bold"};
    float fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    Asset<TextSpriteSheet> spriteSheet;

    void SetText(std::string t) { text = std::move(t); }
    // The laid-out text for the current rectangle width (cached until something changes).
    const TextLayout& Layout() const;
    void Draw(const UIDrawArgs& args) const override;
    Vec2 PreferredSize() const override;

private:
    const TextLayout& LayoutFor(float width, bool wrapLines) const;
    Vec2 Measure(const std::string& s, bool bold) const;
    struct Cache {
        std::string text;
        float fontSize = -1, width = -1, lineSpacing = -1;
        bool rich = false, bold = false, wrap = false;
        const void* font = nullptr;
        TextLayout layout;
    };
    mutable Cache cache_;
};

}  // namespace Engine
