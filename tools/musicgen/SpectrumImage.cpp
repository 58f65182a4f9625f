/*
 * Draws a stereo buffer as a picture and packs it into a PNG without compressing it. SpectrumPng
 * fills an RGB array column by column, first the waveform and then the spectrum from Fft, and
 * passes it to EncodePng. That function adds the filter bytes, wraps the rows in a zlib stream of
 * stored blocks and writes the three chunks through Chunk, which relies on Put32 and Crc32.
 */
#include "SpectrumImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "Dsp.h"

namespace MusicGen {

namespace {

// Table-driven CRC-32 in the reflected form that PNG uses. Because the inversion is undone on
// entry, passing an earlier result as crc continues that checksum over further bytes.
std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc ^= 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Big-endian, as PNG fields and the zlib checksum require.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

// The length counts the data alone, while the CRC covers type and data but not the length, hence
// the start mark taken after the length is written. The type must have at least four characters.
void Chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32(out, Crc32(out.data() + start, out.size() - start));
}

// In-place forward transform without scaling; the size must be a power of two. The first loop puts
// the elements in bit-reversed order, for n = 8 swapping 1 with 4 and 3 with 6, and the second
// merges ever longer blocks.
void Fft(std::vector<std::complex<float>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Without i < j each pair would be swapped twice and end up where it began.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const float angle = -2.0f * kPi / float(len);
        const std::complex<float> step(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<float> w(1.0f, 0.0f);
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

}  // namespace

// Expects at least width * height * 3 bytes in rgb, top row first.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        auto row = rgb.begin() + long(y) * width * 3;
        raw.insert(raw.end(), row, row + width * 3);
    }
    // A zlib stream of stored blocks, each at most 65535 bytes.
    std::vector<std::uint8_t> z{0x78, 0x01};
    // 100000 bytes give blocks of 65535 and 34465, the second marked as final. The at == 0 test
    // lets empty input still produce one final block of length 0.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // The block length goes low byte first, followed by its complement; readers check one
        // against the other.
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
        if (raw.empty()) break;
    }
    // Adler-32 of the uncompressed bytes, filter bytes included but block headers not.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    // Bit depth 8, colour type 2 (RGB), then the standard compression and filter methods and no
    // interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> SpectrumPng(const StereoBuffer& pcm, int width) {
    constexpr int kWave = 160, kSpectrum = 320;
    const int height = kWave + kSpectrum;
    // The dark grey fill stays as the background, and is the whole picture when there are no
    // frames.
    std::vector<std::uint8_t> rgb(size_t(width) * height * 3, 12);
    auto pixel = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto* p = &rgb[(size_t(y) * width + x) * 3];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    const size_t frames = pcm.Frames();
    constexpr size_t kFft = 2048;
    std::vector<std::complex<float>> bins(kFft);
    for (int x = 0; x < width && frames > 0; ++x) {
        const size_t from = frames * size_t(x) / size_t(width);
        // At least one sample per column: 100 frames over 200 columns give column 2 the range 1 to
        // 2.
        const size_t to = std::max(from + 1, frames * size_t(x + 1) / size_t(width));
        // Waveform: left channel in the upper half, right in the lower, min to max.
        for (int ch = 0; ch < 2; ++ch) {
            const auto& s = ch == 0 ? pcm.left : pcm.right;
            float lo = 0.0f, hi = 0.0f;
            for (size_t i = from; i < to && i < frames; ++i) {
                lo = std::min(lo, s[i]);
                hi = std::max(hi, s[i]);
            }
            // The centre lines are rows 40 and 120 with a reach of 38 rows, so a left peak of 0.5
            // starts at row 21.
            const int mid = kWave / 4 + ch * kWave / 2, half = kWave / 4 - 2;
            for (int y = mid - int(hi * half); y <= mid - int(lo * half); ++y) {
                pixel(x, std::clamp(y, 0, kWave - 1), ch ? 90 : 60, ch ? 200 : 220, ch ? 255 : 140);
            }
            // A red dot just above the full-scale row marks a column that reaches full scale.
            if (std::max(hi, -lo) >= 0.999f) pixel(x, mid - half - 1, 255, 40, 40);
        }
        for (size_t i = 0; i < kFft; ++i) {
            // The window is 2048 samples from the column's start whatever the column's width,
            // padded with silence past the end.
            const size_t at = from + i;
            const float hann = 0.5f - 0.5f * std::cos(2.0f * kPi * float(i) / float(kFft - 1));
            const float v = at < frames ? 0.5f * (pcm.left[at] + pcm.right[at]) : 0.0f;
            bins[i] = {v * hann, 0.0f};
        }
        Fft(bins);
        for (int y = 0; y < kSpectrum; ++y) {
            // Equal steps in y are equal ratios in pitch: the top row is 40 * 500 = 20000 Hz, the
            // bottom one 40 Hz.
            const float hz = 40.0f * std::pow(500.0f, float(kSpectrum - 1 - y) / (kSpectrum - 1));
            const size_t bin = std::min(kFft / 2 - 1, size_t(hz * kFft / kSampleRate));
            // A full-scale sine under a Hann window peaks near kFft / 4, so the division puts it
            // at about 0 dB. The small addend keeps silence away from log10(0).
            const float db = 20.0f * std::log10(std::abs(bins[bin]) / (kFft / 4) + 1e-9f);
            // Maps -90..0 dB to 0..1; -45 dB gives 0.5 and the colour (90, 31, 60).
            const float level = std::clamp((db + 90.0f) / 90.0f, 0.0f, 1.0f);
            pixel(x, kWave + y, std::uint8_t(255 * std::pow(level, 1.5f)),
                  std::uint8_t(255 * level * level * level), std::uint8_t(120 * level));
        }
    }
    return EncodePng(width, height, rgb);
}

}  // namespace MusicGen
