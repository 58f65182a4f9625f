/*
 * Steps through the MP3 frames in a byte buffer, using the size worked out from each header to
 * find the next one, and gathers rate, channels, bitrate and length. ReadMp3Info gives nothing as
 * soon as the chain of frames breaks, and Seconds turns the frame count into playing time.
 */
#include "Mp3Info.h"

#include <cstring>

namespace MusicGen {

namespace {

constexpr int kBitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
constexpr int kRates[] = {44100, 48000, 32000, 0};
constexpr int kSamplesPerFrame = 1152;

}  // namespace

double Mp3Info::Seconds() const {
    if (sampleRate == 0) return 0.0;
    // Delay and padding are samples the encoder added, so they do not count as music.
    const long samples = long(frames) * kSamplesPerFrame - (gapless ? delay + padding : 0);
    return double(samples) / sampleRate;
}

std::optional<Mp3Info> ReadMp3Info(const std::vector<std::uint8_t>& bytes) {
    size_t at = 0;
    if (bytes.size() > 10 && std::memcmp(bytes.data(), "ID3", 3) == 0) {
        // The ID3v2 size holds 7 bits per byte and leaves out its own 10-byte header: bytes 0, 0,
        // 2, 1 mean 257, so the frames start at 267.
        at = 10 + ((size_t(bytes[6]) << 21) | (size_t(bytes[7]) << 14) | (size_t(bytes[8]) << 7) |
                   size_t(bytes[9]));
    }
    Mp3Info info;
    bool first = true;
    while (at + 4 <= bytes.size()) {
        const std::uint8_t* h = bytes.data() + at;
        if (bytes.size() - at == 128 && std::memcmp(h, "TAG", 3) == 0) break;  // ID3v1
        // Sync, MPEG-1, Layer III.
        if (h[0] != 0xFF || (h[1] & 0xFE) != 0xFA) return std::nullopt;
        const int kbps = kBitrates[h[2] >> 4];
        const int rate = kRates[(h[2] >> 2) & 3];
        if (kbps == 0 || rate == 0) return std::nullopt;
        // 128 kbps at 44100 Hz gives 417 bytes, or 418 with the padding bit set.
        const size_t size = size_t(144 * kbps * 1000 / rate + ((h[2] >> 1) & 1));
        if (at + size > bytes.size()) return std::nullopt;
        const bool mono = (h[3] >> 6) == 3;
        bool header = false;
        if (first) {
            info.sampleRate = rate;
            info.channels = mono ? 1 : 2;
            const size_t tag = at + 4 + (mono ? 17 : 32);
            if (tag + 4 <= at + size && (std::memcmp(&bytes[tag], "Info", 4) == 0 ||
                                         std::memcmp(&bytes[tag], "Xing", 4) == 0)) {
                header = true;
                const std::uint32_t flags = (std::uint32_t(bytes[tag + 4]) << 24) |
                                            (std::uint32_t(bytes[tag + 5]) << 16) |
                                            (std::uint32_t(bytes[tag + 6]) << 8) | bytes[tag + 7];
                // Each flag bit announces an optional field; with all four set the LAME tag starts
                // 120 bytes after the Info or Xing mark.
                size_t lame = tag + 8 + ((flags & 1) ? 4 : 0) + ((flags & 2) ? 4 : 0) +
                              ((flags & 4) ? 100 : 0) + ((flags & 8) ? 4 : 0);
                if (lame + 24 <= at + size && std::memcmp(&bytes[lame], "LAME", 4) == 0) {
                    const std::uint8_t* d = &bytes[lame + 21];
                    // Both values are 12 bits wide and share three bytes: 0x24 0x05 0x10 is 576
                    // and 1296.
                    info.delay = (d[0] << 4) | (d[1] >> 4);
                    info.padding = ((d[1] & 0x0F) << 8) | d[2];
                    info.gapless = true;
                }
            }
            first = false;
        }
        if (!header) {
            if (info.kbps == 0) info.kbps = kbps;
            ++info.frames;
        }
        at += size;
    }
    if (info.sampleRate == 0) return std::nullopt;
    return info;
}

}  // namespace MusicGen
