#include "Image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ArtGen {

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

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

void Image::BleedColour(int passes) {
    std::vector<uint8_t> filled(size_t(width) * height, 0);
    for (size_t i = 0; i < filled.size(); ++i) filled[i] = pixels[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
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
        if (q[3] == 0) {
            q[0] = q[1] = q[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            q[c] = uint8_t(std::lround(std::clamp(p[c] / a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

namespace {

void PutU32(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x >> 24));
    v.push_back(uint8_t(x >> 16));
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, &out[start], uInt(out.size() - start));
    PutU32(out, uint32_t(crc));
}

const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

int Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    // Each row filtered with "up" (or none for the first): cheap and compresses flat art well.
    size_t stride = size_t(image.width) * 4;
    std::vector<uint8_t> raw((stride + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        uint8_t* row = &raw[(stride + 1) * y];
        const uint8_t* src = image.At(0, y);
        row[0] = y == 0 ? 0 : 2;
        for (size_t i = 0; i < stride; ++i)
            row[1 + i] = y == 0 ? src[i] : uint8_t(src[i] - src[i - stride]);
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 6) != Z_OK) {
        if (error) *error = "compression failed";
        return false;
    }
    packed.resize(packedSize);

    std::vector<uint8_t> file(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(image.width));
    PutU32(header, uint32_t(image.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no interlace
    Chunk(file, "IHDR", header);
    Chunk(file, "IDAT", packed);
    Chunk(file, "IEND", {});

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, Image& image, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot open");
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::memcmp(file.data(), kSignature, 8) != 0) return fail("not a PNG");
    size_t pos = 8;
    int w = 0, h = 0;
    std::vector<uint8_t> packed;
    while (pos + 12 <= file.size()) {
        uint32_t len = GetU32(&file[pos]);
        if (pos + 12 + len > file.size()) return fail("truncated chunk");
        const uint8_t* type = &file[pos + 4];
        const uint8_t* data = &file[pos + 8];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (len < 13) return fail("bad header");
            w = int(GetU32(data));
            h = int(GetU32(data + 4));
            if (data[8] != 8 || data[9] != 6 || data[12] != 0) return fail("not 8-bit RGBA");
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), data, data + len);
        }
        pos += 12 + len;
    }
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return fail("bad size");
    size_t stride = size_t(w) * 4;
    std::vector<uint8_t> raw((stride + 1) * h);
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return fail("bad image data");
    image = Image(w, h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[(stride + 1) * y];
        uint8_t* dst = image.At(0, y);
        const uint8_t* up = y > 0 ? image.At(0, y - 1) : nullptr;
        for (size_t i = 0; i < stride; ++i) {
            int a = i >= 4 ? dst[i - 4] : 0;
            int b = up ? up[i] : 0;
            int c = (up && i >= 4) ? up[i - 4] : 0;
            int x = row[1 + i];
            switch (row[0]) {
                case 0:
                    break;
                case 1:
                    x += a;
                    break;
                case 2:
                    x += b;
                    break;
                case 3:
                    x += (a + b) / 2;
                    break;
                case 4:
                    x += Paeth(a, b, c);
                    break;
                default:
                    return fail("bad filter");
            }
            dst[i] = uint8_t(x);
        }
    }
    return true;
}

}  // namespace ArtGen
