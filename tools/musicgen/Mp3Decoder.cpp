#include "Mp3Decoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "Mp3Info.h"

namespace MusicGen {

namespace {
// Samples the decoder puts before the first encoded one.
constexpr int kDecoderDelay = 529;
}  // namespace

StereoBuffer DecodeMp3(const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<hip_global_flags, decltype(&hip_decode_exit)> hip(hip_decode_init(),
                                                                      &hip_decode_exit);
    if (!hip) throw std::runtime_error("cannot start the MP3 decoder");
    StereoBuffer out;
    if (bytes.empty()) return out;
    std::vector<std::uint8_t> data = bytes;  // the decoder takes a mutable buffer
    std::vector<short> left(1152 * 2), right(1152 * 2);
    mp3data_struct info{};
    // The decoder is fed pieces smaller than a frame and gives out each frame it completes;
    // larger pieces make it skip frames behind the length header.
    constexpr size_t kPiece = 256;
    for (size_t at = 0; at < data.size(); at += kPiece) {
        size_t feed = std::min(kPiece, data.size() - at);
        while (true) {
            const int n = hip_decode1_headers(hip.get(), data.data() + at, feed, left.data(),
                                              right.data(), &info);
            feed = 0;
            if (n < 0) throw std::runtime_error("damaged MP3 data");
            if (n == 0) break;
            const bool stereo = info.stereo == 2;
            for (int i = 0; i < n; ++i) {
                out.left.push_back(float(left[size_t(i)]) / 32768.0f);
                out.right.push_back(float((stereo ? right : left)[size_t(i)]) / 32768.0f);
            }
        }
    }
    // A file with a length header plays exactly its encoded samples: the encoder's delay
    // and the decoder's own go from the start, the padding from the end.
    if (const auto header = ReadMp3Info(bytes); header && header->gapless) {
        const size_t skip = static_cast<size_t>(header->delay + kDecoderDelay);
        const size_t keep =
            static_cast<size_t>(std::lround(header->Seconds() * header->sampleRate));
        for (auto* channel : {&out.left, &out.right}) {
            channel->erase(channel->begin(),
                           channel->begin() + long(std::min(skip, channel->size())));
            channel->resize(std::min(keep, channel->size()));
        }
    }
    return out;
}

}  // namespace MusicGen
