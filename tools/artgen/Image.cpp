/*
 * Holds the pixel work behind the two image types: copying, colour bleeding, the step from
 * premultiplied floats to 8-bit straight alpha, and PNG input and output through libpng's
 * simplified API. Drawing ends in Canvas::ToImage, whose result can then be placed with Blit, bled
 * and saved. Both PNG functions return false on failure and accept a null `error`.
 */
#include "Image.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ArtGen {

// Clamping `t` lets callers pass positions beyond either end of a gradient and get the end colour
// back.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Overwrites all four channels with no blending, so transparent source pixels also replace what
// was there.
void Image::Blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= width) continue;
            std::memcpy(At(dx, dy), src.At(sx, sy), 4);
        }
    }
}

// Each pass grows the coloured area by one pixel, diagonals included; alpha is not touched, so the
// picture looks the same unfiltered.
void Image::BleedColour(int passes) {
    std::vector<uint8_t> filled(size_t(width) * height, 0);
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = pixels[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Pixels coloured in this pass are marked in `next` alone. Marking them in `filled` would
        // let them feed later pixels of the same pass and smear colour along the scan direction.
        std::vector<uint8_t> next = filled;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (filled[size_t(y) * width + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int oy = -1; oy <= 1; ++oy) {
                    for (int ox = -1; ox <= 1; ++ox) {
                        int nx = x + ox, ny = y + oy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        if (!filled[size_t(ny) * width + nx]) continue;
                        const uint8_t* q = At(nx, ny);
                        for (int c = 0; c < 3; ++c) sum[c] += q[c];
                        ++n;
                    }
                }
                if (n == 0) continue;
                uint8_t* p = At(x, y);
                for (int c = 0; c < 3; ++c) p[c] = uint8_t(sum[c] / n);
                next[size_t(y) * width + x] = 1;
            }
        }
        filled.swap(next);
    }
}

Image Canvas::ToImage() const {
    Image out(width_, height_);
    for (size_t i = 0; i < size_t(width_) * height_; ++i) {
        const float* p = &data_[i * 4];
        float a = std::clamp(p[3], 0.0f, 1.0f);
        uint8_t* q = &out.pixels[i * 4];
        q[3] = uint8_t(std::lround(a * 255.0f));
        // Alpha that rounds to zero gets black, which also keeps the division below away from a
        // zero alpha.
        if (q[3] == 0) {
            q[0] = q[1] = q[2] = 0;
            continue;
        }
        // Divides the alpha back out: a premultiplied 0.25 at alpha 0.5 is a straight 0.5, stored
        // as 128.
        for (int c = 0; c < 3; ++c)
            q[c] = uint8_t(std::lround(std::clamp(p[c] / a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    // A row stride of 0 tells libpng that the rows are tightly packed, as Image stores them.
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr)) {
        if (error) *error = "cannot write " + path + ": " + png.message;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& image, std::string* error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // Once the header has been read, libpng holds state that must be released on an early exit,
    // such as the size check below.
    auto fail = [&] {
        if (error) *error = path + ": " + png.message;
        png_image_free(&png);
        return false;
    };
    if (!png_image_begin_read_from_file(&png, path.c_str())) return fail();
    // Checked before the pixels are allocated; the largest size let through takes 1 GiB.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
        std::snprintf(png.message, sizeof png.message, "bad size");
        return fail();
    }
    png.format = PNG_FORMAT_RGBA;
    Image out(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) return fail();
    // The caller's image is replaced only after a complete decode.
    image = std::move(out);
    return true;
}

}  // namespace ArtGen
