/*
 * Splits rich text into positioned pieces, caches that layout and draws it. LayoutFor parses the
 * runs, cuts them into words, spaces and line breaks, and places them on lines; Draw then aligns
 * the lines in the rectangle and submits text and sprite quads. The layout is in canvas units and
 * holds neither alignment nor the text's own colour, so those can change without a new layout.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::Text)

namespace {
// The negative alpha marks runs without a colour of their own; Draw puts the text's current colour
// in their place.
constexpr Color kOwnColor{-1, -1, -1, -1};
// Faux bold: the text is drawn twice, this fraction of its size apart.
constexpr float kBoldOffset = 0.03f;

size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    // Skips UTF-8 continuation bytes (10xxxxxx), so a two-byte character such as C3 A9 counts
    // once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

std::shared_ptr<const TextSpriteSheet> TextSpriteSheet::Load(const std::string& path) {
    auto text = Resources::LoadText(path);
    if (!text) {
        Log::Error("sprite sheet \"" + path + "\" not found");
        return nullptr;
    }
    auto sheet = std::make_shared<TextSpriteSheet>();
    std::string error;
    if (!Json::FromJson(*text, *sheet, &error, path)) {
        Log::Error(error);
        return nullptr;
    }
    return sheet;
}

std::shared_ptr<const SpriteFrame> TextSpriteSheet::Get(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return nullptr;
    if (frames_.size() != sprites.size()) {
        frames_.assign(sprites.size(), nullptr);
        tried_.assign(sprites.size(), false);
    }
    // tried_ remembers failed loads as well, so a missing sprite is not loaded again on each
    // request.
    if (!tried_[index]) {
        tried_[index] = true;
        frames_[index] = SpriteFrame::Load(sprites[index]);
    }
    return frames_[index];
}

// Without a font the size is an estimate: four characters at size 36 give 72 by 43.2. Bold adds
// room for the shifted second copy, 3 units at size 100.
Vec2 Text::Measure(const std::string& s, bool bold) const {
    Vec2 m;
    if (const Font* f = font.get())
        m = f->Measure(s, fontSize);
    else
        m = {fontSize * 0.5f * static_cast<float>(Utf8Length(s)), fontSize * 1.2f};
    if (bold && !s.empty()) m.x += fontSize * kBoldOffset;
    return m;
}

const TextLayout& Text::Layout() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect().width : 0, wrap && rt);
}

const TextLayout& Text::LayoutFor(float width, bool wrapLines) const {
    bool bold = fontStyle == FontStyle::Bold;
    // Unwrapped text does not depend on the width, so one fixed value keeps the cache valid when
    // the rectangle is resized.
    if (!wrapLines) width = -1;
    Cache& c = cache_;
    // There is one cache entry. The reference returned points into it, and a later call with other
    // arguments, such as from PreferredSize, overwrites what it shows.
    if (c.text == text && c.fontSize == fontSize && c.width == width && c.rich == richText &&
        c.bold == bold && c.wrap == wrapLines && c.lineSpacing == lineSpacing &&
        c.font == font.get())
        return c.layout;
    c.text = text;
    c.fontSize = fontSize;
    c.width = width;
    c.rich = richText;
    c.bold = bold;
    c.wrap = wrapLines;
    c.lineSpacing = lineSpacing;
    c.font = font.get();

    TextLayout& L = c.layout;
    L = {};
    // A fixed sample keeps the line height independent of the text's content.
    float measuredLine = Measure("Ag", false).y;
    L.lineHeight = (measuredLine > 0 ? measuredLine : fontSize * 1.2f) * lineSpacing;
    const TextSpriteSheet* sheet = spriteSheet.get();

    int line = 0;
    float x = 0;
    // The first line exists from the start, so an empty text still measures one line high.
    L.lineWidths.push_back(0);
    auto newLine = [&] {
        ++line;
        x = 0;
        L.lineWidths.push_back(0);
    };
    auto place = [&](TextPiece p) {
        bool isSpace = p.sprite < 0 && p.text == " ";
        // At width 100, with x at 80, a word 30 wide moves to the next line. The x > 0 test keeps
        // a word wider than the whole line from leaving an empty line before it; it overflows
        // instead. The 0.01 absorbs rounding when the width equals the text's own.
        if (wrapLines && width > 0 && x > 0 && x + p.width > width + 0.01f && !isSpace) newLine();
        if (isSpace && x == 0 && line > 0) return;  // no leading space on a wrapped line
        p.line = line;
        p.x = x;
        x += p.width;
        // A space moves x but not the line width, so trailing spaces do not shift centred or
        // right-aligned lines. A word after the space brings it into the width.
        L.lineWidths[line] = std::max(L.lineWidths[line], isSpace ? L.lineWidths[line] : x);
        // Join with the previous piece of the same style on the line.
        if (!L.pieces.empty()) {
            TextPiece& q = L.pieces.back();
            if (q.line == p.line && q.sprite < 0 && p.sprite < 0 && q.color == p.color &&
                q.bold == p.bold && std::fabs(q.x + q.width - p.x) < 1e-3f) {
                q.text += p.text;
                q.width += p.width;
                return;
            }
        }
        L.pieces.push_back(std::move(p));
    };

    for (const TextRun& run : RichText::Parse(text, kOwnColor, bold, richText)) {
        if (run.sprite >= 0) {
            auto frame = sheet ? sheet->Get(run.sprite) : nullptr;
            if (!frame) continue;  // unknown sprite: nothing drawn, the text goes on
            float aspect = frame->pixelSize.y > 0 ? frame->pixelSize.x / frame->pixelSize.y : 1;
            TextPiece p;
            p.width = fontSize * aspect;
            p.sprite = run.sprite;
            p.color = run.color;
            place(std::move(p));
            continue;
        }
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                newLine();
                ++i;
                continue;
            }
            size_t end = i;
            // One piece per space, so a line can break between words; place joins the pieces again
            // where it can.
            if (s[i] == ' ') {
                end = i + 1;
            } else {
                while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
            }
            TextPiece p;
            p.text = s.substr(i, end - i);
            p.width = Measure(p.text, run.bold).x;
            p.color = run.color;
            p.bold = run.bold;
            place(std::move(p));
            i = end;
        }
    }
    float w = 0;
    for (float lw : L.lineWidths) w = std::max(w, lw);
    L.size = {w, L.lineHeight * static_cast<float>(L.lineWidths.size())};
    return L;
}

Vec2 Text::PreferredSize() const { return LayoutFor(-1, false).size; }

void Text::Draw(const UIDrawArgs& a) const {
    Color own = DrawColor(a.alpha);
    if (own.a <= 0 || text.empty()) return;
    const TextLayout& L = Layout();
    const Font* f = font.get();
    const TextSpriteSheet* sheet = spriteSheet.get();
    const Rect& r = a.rect;
    float fx = AnchorFractionX(alignment), fy = AnchorFractionY(alignment);
    // Top of the block in local units (y up).
    float top = r.y + r.height - (r.height - L.size.y) * fy;
    float ppu = a.PixelsPerUnit();
    for (const TextPiece& p : L.pieces) {
        // Aligned by its own width, so lines of different lengths are centred separately.
        float lineX = r.x + (r.width - L.lineWidths[p.line]) * fx;
        float y = top - L.lineHeight * static_cast<float>(p.line);
        // A run's own colour is still multiplied by the text's alpha, so tagged words fade with
        // the rest.
        Color c = p.color.a < 0 ? own : Color{p.color.r, p.color.g, p.color.b, p.color.a * own.a};
        if (p.sprite >= 0) {
            auto frame = sheet ? sheet->Get(p.sprite) : nullptr;
            if (!frame || !frame->texture) continue;
            float h = fontSize;
            // Centres the sprite in its line: with a line height of 48 and size 36 it starts 6
            // units down.
            float y0 = y - (L.lineHeight - h) / 2;
            Vec2 corners[4] = {
                a.ToScreen({lineX + p.x, y0}), a.ToScreen({lineX + p.x + p.width, y0}),
                a.ToScreen({lineX + p.x + p.width, y0 - h}), a.ToScreen({lineX + p.x, y0 - h})};
            // Sprites keep their own colours and take just the alpha.
            Draw::SubmitQuad(a.key, frame->texture, corners, frame->uv, {1, 1, 1, own.a});
            continue;
        }
        if (!f) continue;
        Vec2 tl = a.ToScreen({lineX + p.x, y});
        f->DrawText(p.text, tl, fontSize * ppu, c, a.key);
        if (p.bold)
            f->DrawText(p.text, tl + Vec2{fontSize * kBoldOffset * ppu, 0}, fontSize * ppu, c,
                        a.key);
    }
}

}  // namespace Engine
