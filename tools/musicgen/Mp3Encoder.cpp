#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "Dsp.h"

namespace MusicGen {

std::vector<std::uint8_t> EncodeMp3(const StereoBuffer& pcm, int kbps) {
    std::unique_ptr<lame_global_flags, decltype(&lame_close)> lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error("cannot start the MP3 encoder");
    lame_set_in_samplerate(lame.get(), kSampleRate);
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("bad MP3 encoder settings");

    std::vector<std::uint8_t> out;
    constexpr int kChunk = 8192;
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * kChunk + 7200));
    for (size_t at = 0; at < pcm.Frames(); at += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, pcm.Frames() - at));
        const int written =
            lame_encode_buffer_ieee_float(lame.get(), pcm.left.data() + at, pcm.right.data() + at,
                                          n, buffer.data(), static_cast<int>(buffer.size()));
        if (written < 0) throw std::runtime_error("MP3 encoding failed");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("MP3 encoding failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame was reserved for the header that tells decoders the exact length.
    std::vector<unsigned char> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("no MP3 length header");
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    return out;
}

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const fs::path temp = target.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, target);
}

}  // namespace MusicGen
