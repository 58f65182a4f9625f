#pragma once
// RGBA images of the art generator: a float canvas that shapes are composited onto
// (premultiplied), and the 8-bit straight-alpha image that is packed and saved.
#include <cstdint>
#include <string>
#include <vector>

namespace ArtGen {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;  // straight alpha, 0..1
};

Rgba Mix(const Rgba& a, const Rgba& b, float t);

// 8-bit straight-alpha pixels, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(size_t(w) * h * 4, 0) {}
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * 4]; }
    // Copies `src` with its top left at (x, y); pixels outside are clipped.
    void Blit(const Image& src, int x, int y);
    // Colour of fully transparent pixels next to visible ones taken from their
    // neighbours, so filtered sampling at shape edges shows no dark fringe.
    void BleedColour(int passes);
};

// Premultiplied float canvas.
class Canvas {
public:
    Canvas(int w, int h) : width_(w), height_(h), data_(size_t(w) * h * 4, 0.0f) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Source-over with `coverage` (0..1) of straight colour `c`.
    void Blend(int x, int y, const Rgba& c, float coverage) {
        float* p = &data_[(size_t(y) * width_ + x) * 4];
        float a = c.a * coverage;
        float k = 1.0f - a;
        p[0] = c.r * a + p[0] * k;
        p[1] = c.g * a + p[1] * k;
        p[2] = c.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
    // Removes `coverage` of what is there (cut-outs).
    void Erase(int x, int y, float coverage) {
        float* p = &data_[(size_t(y) * width_ + x) * 4];
        float k = 1.0f - coverage;
        for (int i = 0; i < 4; ++i) p[i] *= k;
    }
    Image ToImage() const;

private:
    int width_, height_;
    std::vector<float> data_;
};

// Saves an 8-bit RGBA PNG through libpng; false with `error` set when it cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string* error);
// Reads any PNG libpng decodes, converted to 8-bit RGBA; false with `error` on a bad file.
bool ReadPng(const std::string& path, Image& image, std::string* error);

}  // namespace ArtGen
