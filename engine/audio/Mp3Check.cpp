/*
 * Walks an MPEG audio file from header to header without decoding it, to tell whether each frame
 * is whole and belongs to one stream. ScanMp3 skips a leading ID3 tag, then uses the length
 * computed by ParseHeader to step to the next frame until the data or a trailing tag ends the
 * walk. The first fault stops it with a problem text, and the counts then cover the frames before
 * the fault. Finally the number of frames found is held against the number declared in a Xing or
 * Info header, if there is one.
 */
#include "engine/audio/Mp3Check.h"

#include <cstring>

namespace Engine::detail {
namespace {

struct FrameHeader {
    size_t length = 0;
    int samples = 0;
    int sampleRate = 0;
    int version = 0;  // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int layer = 0;
    bool mono = false;
    // Frames of one stream agree on these; a header that differs is damaged.
    bool SameStream(const FrameHeader& o) const {
        // Length is left out because bitrate and padding may change from frame to frame within one
        // good stream.
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate &&
               mono == o.mono;
    }
};

// Parses the four header bytes at p; false when they are not a usable frame header.
bool ParseHeader(const uint8_t* p, FrameHeader& h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    int versionBits = (p[1] >> 3) & 3;
    int layerBits = (p[1] >> 1) & 3;
    int bitrateIndex = (p[2] >> 4) & 15;
    int rateIndex = (p[2] >> 2) & 3;
    int padding = (p[2] >> 1) & 1;
    // These are the reserved values, plus bitrate index 0 (free format), whose frame length cannot
    // be worked out from the header.
    if (versionBits == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3)
        return false;
    static const int kRates[3] = {44100, 48000, 32000};
    static const int kBitratesV1[3][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}};     // layer III
    static const int kBitratesV2[3][15] = {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    int layer = 4 - layerBits;  // 1, 2 or 3
    h.layer = layer;
    h.version = versionBits == 3 ? 1 : versionBits == 2 ? 2 : 25;
    // MPEG-2 halves the base rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
    h.sampleRate = kRates[rateIndex] / (h.version == 1 ? 1 : h.version == 2 ? 2 : 4);
    int kbps = (h.version == 1 ? kBitratesV1 : kBitratesV2)[layer - 1][bitrateIndex];
    h.mono = ((p[3] >> 6) & 3) == 3;
    if (layer == 1) {
        h.samples = 384;
        h.length = static_cast<size_t>((12 * kbps * 1000 / h.sampleRate + padding) * 4);
    } else if (layer == 2 || h.version == 1) {
        h.samples = 1152;
        // 128 kbps at 44100 Hz gives 417 bytes, or 418 with padding. Dropping the padding byte
        // would put the next header one byte off.
        h.length = static_cast<size_t>(144 * kbps * 1000 / h.sampleRate + padding);
    } else {
        h.samples = 576;
        h.length = static_cast<size_t>(72 * kbps * 1000 / h.sampleRate + padding);
    }
    return h.length > 4;
}

size_t SkipId3v2(const uint8_t* data, size_t size) {
    if (size < 10 || std::memcmp(data, "ID3", 3) != 0) return 0;
    // The size holds 7 bits per byte: 00 00 02 01 means 2 * 128 + 1 = 257, so the tag takes 267
    // bytes, or 277 with a footer. The result may exceed the file size; the caller checks that.
    size_t len = (static_cast<size_t>(data[6] & 0x7F) << 21) |
                 (static_cast<size_t>(data[7] & 0x7F) << 14) |
                 (static_cast<size_t>(data[8] & 0x7F) << 7) | (data[9] & 0x7F);
    size_t total = 10 + len + ((data[5] & 0x10) ? 10 : 0);
    return total;
}

bool IsTrailingTag(const uint8_t* p, size_t left) {
    auto starts = [&](const char* s) {
        size_t n = std::strlen(s);
        return left >= n && std::memcmp(p, s, n) == 0;
    };
    return starts("TAG") || starts("APETAGEX") || starts("LYRICSBEGIN") || starts("ID3");
}

// Frame count of a Xing/Info header inside the first frame, or -1.
int XingFrames(const uint8_t* frame, const FrameHeader& h) {
    // The tag follows the side information, whose size depends on version and channels: in MPEG-1
    // stereo it starts at byte 4 + 32 = 36.
    size_t sideInfo = h.version == 1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    size_t at = 4 + sideInfo;
    if (at + 12 > h.length) return -1;
    const uint8_t* x = frame + at;
    if (std::memcmp(x, "Xing", 4) != 0 && std::memcmp(x, "Info", 4) != 0) return -1;
    // The lowest flag bit says that a frame count is present.
    if (!(x[7] & 1)) return -1;
    return static_cast<int>((uint32_t(x[8]) << 24) | (uint32_t(x[9]) << 16) |
                            (uint32_t(x[10]) << 8) | uint32_t(x[11]));
}

}  // namespace

Mp3Scan ScanMp3(const uint8_t* data, size_t size) {
    Mp3Scan r;
    size_t pos = SkipId3v2(data, size);
    FrameHeader h;
    // Without an ID3 tag the very first bytes must be a valid header; otherwise isMpeg stays false
    // and no problem is reported.
    if (pos == 0 && (size < 4 || !ParseHeader(data, h))) return r;  // not MPEG audio
    r.isMpeg = true;
    if (pos > size) {
        r.problem = "ID3 tag runs past the end of the file";
        return r;
    }
    int declared = -1;
    bool first = true;
    FrameHeader stream;
    while (pos < size) {
        size_t left = size - pos;
        if (left < 4 || !ParseHeader(data + pos, h)) {
            if (IsTrailingTag(data + pos, left)) break;
            // Some encoders pad the first frame's position with zeros.
            if (first && data[pos] == 0) {
                // Reached only after an ID3 tag, since without one the first byte was already
                // accepted as a header. Zeros up to the end leave no audio frames.
                ++pos;
                continue;
            }
            r.problem = left < 4 ? "truncated frame header at byte " + std::to_string(pos)
                                 : "damaged audio data at byte " + std::to_string(pos);
            return r;
        }
        if (h.length > left) {
            r.problem = "truncated: the last frame is cut at byte " + std::to_string(size);
            return r;
        }
        if (first) {
            declared = XingFrames(data + pos, h);
            first = false;
            if (declared >= 0) {  // the tag frame itself carries no audio
                pos += h.length;
                continue;
            }
        }
        if (r.frames == 0) {
            stream = h;
        } else if (!h.SameStream(stream)) {
            r.problem = "damaged frame header at byte " + std::to_string(pos);
            return r;
        }
        ++r.frames;
        // One MPEG-1 layer III frame at 44100 Hz adds 1152 / 44100, about 0.026 s.
        r.seconds += static_cast<double>(h.samples) / h.sampleRate;
        pos += h.length;
    }
    if (r.frames == 0) {
        r.problem = "no audio frames";
        return r;
    }
    // Catches a file cut exactly between two frames, which the walk alone accepts. More frames
    // than declared are allowed.
    if (declared >= 0 && r.frames < declared) {
        r.problem = "truncated: " + std::to_string(r.frames) + " of " + std::to_string(declared) +
                    " frames present";
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace Engine::detail
