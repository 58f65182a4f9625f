// Fonts: TrueType files through SDL_ttf with a glyph cache per pixel size, and the
// built-in bitmap font when a file is missing or unreadable.
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/FallbackFont.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {

// Next code point of UTF-8 text; malformed bytes read as U+FFFD.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    // The caller must ensure that i is inside the string. It moves past at least one byte per
    // call, so loops over the text end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; -1 marks a continuation byte with no lead before
    // it.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1 and the mask 0x1F,
    // which leaves 3; the next byte adds 0x29, giving 0xE9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays at the byte that does not fit, so the next call reads it as the start of a new
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Walks the pen over the text from `origin`, line by line: `step(c, prev, x, y)`
// returns the pen after glyph `c` (`prev` is the glyph before it on the line, 0 at
// its start) and may draw it there. Returns the extent of the text.
template <class Step>
Vec2 WalkText(const std::string& text, Vec2 origin, float lineHeight, Step step) {
    float x = origin.x, y = origin.y, widest = 0;
    int lines = 1;
    char32_t prev = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (c == '\n') {
            // Widths are taken where a line ends; the last line is added in the return. Empty text
            // is thus 0 wide and one line high, and a closing newline adds another line.
            widest = std::max(widest, x - origin.x);
            x = origin.x;
            y += lineHeight;
            ++lines;
            prev = 0;
            continue;
        }
        x = step(c, prev, x, y);
        prev = c;
    }
    return {std::max(widest, x - origin.x), lines * lineHeight};
}

void Quad(DrawKey key, const Texture* tex, float x, float y, float w, float h, Rect uv,
          Color color) {
    Vec2 c[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Draw::SubmitQuad(key, tex, c, uv, color);
}

class BitmapFont final : public Font {
public:
    BitmapFont() {
        // Glyph cells of 6 x 8 pixels (one pixel of space right and below), one row.
        const int count = 96;
        // Starts fully transparent, so the gaps between glyphs and the cells without art stay
        // invisible.
        std::vector<unsigned char> px(static_cast<size_t>(count) * kCellW * kCellH * 4, 0);
        const int pitch = count * kCellW * 4;
        for (int g = 0; g < count; ++g) {
            const char* const* rows = FallbackFont::Rows(static_cast<char32_t>(' ' + g));
            if (!rows) continue;
            for (int y = 0; y < FallbackFont::kHeight; ++y)
                for (int x = 0; x < FallbackFont::kWidth; ++x)
                    if (rows[y][x] == '#') {
                        // Four bytes per pixel in one long row of cells. The pitch is 96 * 6 * 4 =
                        // 2304, so glyph 1 at x 2, y 3 starts at 3 * 2304 + 8 * 4 = 6944.
                        unsigned char* p =
                            &px[static_cast<size_t>(y * pitch + (g * kCellW + x) * 4)];
                        // Opaque white, so the vertex colour alone decides the colour of the text.
                        p[0] = p[1] = p[2] = p[3] = 255;
                    }
        }
        texture_ = CreateTexture(count * kCellW, kCellH, px.data());
    }
    Vec2 Measure(const std::string& text, float pixelSize) const override {
        // The pixel size is the height of a whole cell: at 16 the scale is 2 and each character
        // advances 12 pixels.
        float scale = pixelSize / kCellH;
        return WalkText(text, {}, kCellH * scale,
                        [&](char32_t, char32_t, float x, float) { return x + kCellW * scale; });
    }
    void DrawText(const std::string& text, Vec2 topLeft, float pixelSize, Color color,
                  DrawKey key) const override {
        if (!texture_) return;
        float scale = pixelSize / kCellH;
        const float tw = static_cast<float>(texture_->width());
        WalkText(text, topLeft, kCellH * scale, [&](char32_t c, char32_t, float x, float y) {
            char32_t shown = c;
            // Small letters are drawn with the cells of the capitals.
            if (shown >= 'a' && shown <= 'z') shown = shown - 'a' + 'A';
            if (!FallbackFont::Rows(c)) shown = '?';
            if (shown != ' ') {
                int g = static_cast<int>(shown - ' ');
                Rect uv{g * kCellW / tw, 0, kCellW / tw, 1};
                Quad(key, texture_.get(), x, y, kCellW * scale, kCellH * scale, uv, color);
            }
            // The same step as in Measure, taken for spaces too, so drawn text fills the measured
            // width.
            return x + kCellW * scale;
        });
    }

private:
    static constexpr int kCellW = 6, kCellH = 8;
    std::shared_ptr<Texture> texture_;
};

class TrueTypeFont final : public Font {
public:
    TrueTypeFont(std::string name, std::string bytes)
        : name_(std::move(name)), bytes_(std::move(bytes)) {}
    ~TrueTypeFont() override {
        // The faces read from bytes_, so they are closed here, before the members are destroyed.
        // Sizes that failed to open have no font.
        for (auto& [size, s] : sizes_)
            if (s.font) TTF_CloseFont(s.font);
    }
    // Opens the face once to check the file.
    bool Valid() const { return Sized(16) != nullptr; }

    Vec2 Measure(const std::string& text, float pixelSize) const override {
        Face* f = Sized(pixelSize);
        if (!f) return {};
        // Faces are opened at whole pixel sizes and the rest is made up by scaling: 15.2 uses the
        // face of 16 at scale 0.95. Measuring also renders and caches glyphs, through GlyphOf.
        float scale = pixelSize / f->px;
        return WalkText(text, {}, f->lineHeight * scale,
                        [&](char32_t c, char32_t prev, float x, float) {
                            return Kerned(*f, prev, c, x, scale) + GlyphOf(*f, c)->advance * scale;
                        });
    }

    void DrawText(const std::string& text, Vec2 topLeft, float pixelSize, Color color,
                  DrawKey key) const override {
        Face* f = Sized(pixelSize);
        if (!f) return;
        float scale = pixelSize / f->px;
        WalkText(text, topLeft, f->lineHeight * scale,
                 [&](char32_t c, char32_t prev, float x, float y) {
                     // Kerning moves the pen before the glyph is drawn and the advance after it,
                     // the same sum as in Measure.
                     x = Kerned(*f, prev, c, x, scale);
                     const Glyph* g = GlyphOf(*f, c);
                     // Spaces and glyphs without an image draw nothing but still advance the pen.
                     if (g->w > 0 && g->page >= 0) {
                         const Texture* tex = f->pages[static_cast<size_t>(g->page)].get();
                         Quad(key, tex, x, y, g->w * scale, g->h * scale, g->uv, color);
                     }
                     return x + g->advance * scale;
                 });
    }

private:
    struct Glyph {
        int page = -1;
        Rect uv;
        float w = 0, h = 0, advance = 0;
    };
    struct Face {
        TTF_Font* font = nullptr;
        float px = 16, lineHeight = 16;
        std::vector<std::shared_ptr<Texture>> pages;
        // The next free spot on the last page, and the height of the tallest glyph on the current
        // shelf.
        int penX = 0, penY = 0, rowH = 0;
        std::unordered_map<char32_t, Glyph> glyphs;
    };
    static constexpr int kPage = 512;

    Face* Sized(float pixelSize) const {
        // Rounded up, so that within 4 to 256 glyphs are shrunk and not enlarged; beyond those
        // limits the scale makes up the difference.
        int px = std::clamp(static_cast<int>(std::ceil(pixelSize)), 4, 256);
        auto it = sizes_.find(px);
        if (it != sizes_.end()) return it->second.font ? &it->second : nullptr;
        // The entry is made before opening, so a size that fails is remembered and not tried
        // again. Pointers to map elements survive later insertions, so a returned Face stays
        // valid.
        Face& f = sizes_[px];
        if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        // The 1 hands rw over to SDL_ttf, which closes it along with the font.
        f.font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!f.font) return nullptr;
        f.px = static_cast<float>(px);
        f.lineHeight = static_cast<float>(TTF_FontHeight(f.font));
        return &f;
    }

    // The pen moved by the kerning between `prev` and `c` (none at a line start).
    static float Kerned(Face& f, char32_t prev, char32_t c, float x, float scale) {
        return prev ? x + TTF_GetFontKerningSizeGlyphs32(f.font, prev, c) * scale : x;
    }

    // Never null: a glyph the face lacks reads as '?' (or as an empty glyph).
    const Glyph* GlyphOf(Face& f, char32_t c) const {
        auto it = f.glyphs.find(c);
        if (it != f.glyphs.end()) return &it->second;
        Glyph g;
        int minx, maxx, miny, maxy, advance;
        if (!TTF_GlyphIsProvided32(f.font, c) ||
            TTF_GlyphMetrics32(f.font, c, &minx, &maxx, &miny, &maxy, &advance) != 0) {
            // The recursion goes one level deep: a missing '?' is stored as an empty glyph instead
            // of asking again.
            if (c != U'?') return GlyphOf(f, U'?');
            return &(f.glyphs[c] = g);
        }
        g.advance = static_cast<float>(advance);
        SDL_Surface* s = c == U' '
                             ? nullptr
                             : TTF_RenderGlyph32_Blended(f.font, c, SDL_Color{255, 255, 255, 255});
        if (s) {
            // Place copies four bytes per pixel, so the image must be RGBA first. One larger than
            // a page is not placed, and its glyph keeps just the advance.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (rgba && rgba->w <= kPage && rgba->h <= kPage) Place(f, rgba, g);
            if (rgba) SDL_FreeSurface(rgba);
        }
        return &(f.glyphs[c] = g);
    }

    // Shelf packing of glyph images into pages of kPage x kPage pixels.
    void Place(Face& f, SDL_Surface* img, Glyph& g) const {
        // One pixel is left free between glyphs and between shelves. With penX at 500, a glyph 20
        // wide needs 521 of 512 pixels, so a new shelf begins below the tallest glyph of the last
        // one.
        if (f.pages.empty() || f.penX + img->w + 1 > kPage) {
            f.penX = 0;
            f.penY += f.rowH + 1;
            f.rowH = 0;
        }
        if (f.pages.empty() || f.penY + img->h > kPage) {
            std::vector<unsigned char> clear(static_cast<size_t>(kPage) * kPage * 4, 0);
            // Earlier pages are kept, as cached glyphs refer to them by index; only the last page
            // takes new glyphs.
            f.pages.push_back(CreateTexture(kPage, kPage, clear.data()));
            f.penX = f.penY = f.rowH = 0;
        }
        auto& page = f.pages.back();
        // Without a page the glyph keeps page -1, so DrawText skips its image.
        if (!page) return;
        SDL_Surface* dst = page->surface();
        for (int y = 0; y < img->h; ++y)
            std::memcpy(
                static_cast<unsigned char*>(dst->pixels) + (f.penY + y) * dst->pitch + f.penX * 4,
                static_cast<unsigned char*>(img->pixels) + y * img->pitch,
                static_cast<size_t>(img->w) * 4);
        // The page may already have been drawn, so the texture is told that its pixels have
        // changed.
        page->MarkDirty();
        g.page = static_cast<int>(f.pages.size()) - 1;
        g.uv = {static_cast<float>(f.penX) / kPage, static_cast<float>(f.penY) / kPage,
                static_cast<float>(img->w) / kPage, static_cast<float>(img->h) / kPage};
        g.w = static_cast<float>(img->w);
        g.h = static_cast<float>(img->h);
        f.penX += img->w + 1;
        f.rowH = std::max(f.rowH, img->h);
    }

    std::string name_;
    std::string bytes_;  // SDL_ttf reads the face from this memory while it is open
    mutable std::unordered_map<int, Face> sizes_;
};

}  // namespace

std::shared_ptr<const Font> Font::Load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const Font>> cache;
    static std::shared_ptr<const Font> fallback = std::make_shared<BitmapFont>();
    if (path.empty()) return fallback;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const Font> font;
    bool found = false;
    for (const char* ext : {".ttf", ".otf"}) {
        if (auto bytes = Resources::ReadFile(path + ext)) {
            found = true;
            auto ttf = std::make_shared<TrueTypeFont>(path, std::move(*bytes));
            // The size opened by this check stays in the font's cache for later use.
            if (ttf->Valid())
                font = ttf;
            else
                Log::Error("font " + path + ext + ": not a readable font; using the built-in font");
            // The first file found decides: an unreadable .ttf leads to the built-in font, and the
            // .otf is not tried.
            break;
        }
    }
    if (!found) Log::Warning("font " + path + ": not found; using the built-in font");
    if (!font) font = fallback;
    // The fallback is stored under the path as well, so a missing or unreadable font is looked up
    // and reported once.
    cache[path] = font;
    return font;
}

}  // namespace Engine
