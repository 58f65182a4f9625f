/*
 * Turns a stereo buffer into MP3 bytes at a wanted loudness and puts bytes on disk. EncodeMastered
 * encodes, decodes the result, measures it and corrects the gain of the source until the decoded
 * sound fits, so the levels are judged after the codec's changes. EncodeMp3 is one such pass
 * through LAME, with fresh encoder state each time. Failures are thrown as exceptions.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "Dsp.h"
#include "Loudness.h"
#include "Mp3Decoder.h"

namespace MusicGen {

namespace {

using Lame = std::unique_ptr<lame_global_flags, decltype(&lame_close)>;

// The returned pointer owns the encoder and closes it, also when a later step throws.
Lame StartEncoder(int kbps, float scale) {
    Lame lame(lame_init(), &lame_close);
    if (!lame) throw std::runtime_error("cannot start the MP3 encoder");
    lame_set_in_samplerate(lame.get(), kSampleRate);
    // Left unset, LAME may pick a lower output rate at low bitrates and resample.
    lame_set_out_samplerate(lame.get(), kSampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), kbps);
    lame_set_quality(lame.get(), 5);
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_scale(lame.get(), scale);
    // Has to follow the setters, as it works out the encoder's inner state from them.
    if (lame_init_params(lame.get()) < 0) throw std::runtime_error("bad MP3 encoder settings");
    return lame;
}

}  // namespace

std::vector<std::uint8_t> EncodeMp3(const StereoBuffer& pcm, int kbps) {
    // The encoder turns its input down a little on its own; the mix is already mastered,
    // so that is undone and the file plays at the level it was rendered at.
    Lame lame = StartEncoder(kbps, 1.0f);
    if (const float own = lame_get_scale(lame.get()); std::fabs(own - 1.0f) > 1e-6f) {
        // If the encoder reports 0.95, it is restarted with 1 / 0.95 and must then report 1 to
        // within 0.0001.
        lame = StartEncoder(kbps, 1.0f / own);
        if (std::fabs(lame_get_scale(lame.get()) - 1.0f) > 1e-4f)
            throw std::runtime_error("the MP3 encoder does not keep the level");
    }

    std::vector<std::uint8_t> out;
    constexpr int kChunk = 8192;
    // LAME's stated worst case for one call, 1.25 bytes per sample plus 7200: 17440 bytes here.
    std::vector<unsigned char> buffer(static_cast<size_t>(1.25 * kChunk + 7200));
    for (size_t at = 0; at < pcm.Frames(); at += kChunk) {
        const int n = static_cast<int>(std::min<size_t>(kChunk, pcm.Frames() - at));
        const int written =
            lame_encode_buffer_ieee_float(lame.get(), pcm.left.data() + at, pcm.right.data() + at,
                                          n, buffer.data(), static_cast<int>(buffer.size()));
        // Zero is normal: the encoder holds samples back until it can finish a frame.
        if (written < 0) throw std::runtime_error("MP3 encoding failed");
        out.insert(out.end(), buffer.begin(), buffer.begin() + written);
    }
    // Pushes out the samples still held. It must come before the header is fetched, since the full
    // length is known only afterwards.
    const int flushed =
        lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
    if (flushed < 0) throw std::runtime_error("MP3 encoding failed");
    out.insert(out.end(), buffer.begin(), buffer.begin() + flushed);

    // The first frame was reserved for the header that tells decoders the exact length.
    std::vector<unsigned char> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag.data(), tag.size());
    if (tagSize == 0 || tagSize > out.size()) throw std::runtime_error("no MP3 length header");
    // Overwrites the reserved frame in place, so the audio frames behind it do not move.
    std::copy(tag.begin(), tag.begin() + static_cast<long>(tagSize), out.begin());
    return out;
}

// `pcm` is taken by value because the gain is applied to it; the caller's buffer keeps its level.
std::vector<std::uint8_t> EncodeMastered(StereoBuffer pcm, int kbps, double loudness,
                                         double ceiling) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::vector<std::uint8_t> bytes = EncodeMp3(pcm, kbps);
        const StereoBuffer decoded = DecodeMp3(bytes);
        // `ceiling` is a linear gain, not decibels. Half of it as the floor spares the costly
        // filter in quiet passages, while peaks near the ceiling stay exact.
        const double peak = TruePeak(decoded, static_cast<float>(ceiling / 2.0));
        if (peak <= 0.0) return bytes;  // silence stays silence
        // The encoder's noise moves the peak of noisy sounds by a few tenths of a dB from
        // one encode to the next, so a file held back by the ceiling keeps some room.
        const double room = ToDb(ceiling / peak);
        const double missing = loudness - IntegratedLoudness(decoded, kSampleRate);
        // Done when loudness is within 0.15 of the target, or when the file is too quiet but has
        // under 0.5 dB left below the ceiling.
        if (peak <= ceiling && (std::fabs(missing) < 0.15 || (missing > 0.0 && room < 0.5)))
            return bytes;
        // Missing 3 dB with 1 dB of room gives a step of 0.75, leaving about 0.25, which the test
        // above then accepts. A peak over the ceiling makes room negative, so the step turns the
        // sound down.
        const double step = std::min(missing, room - 0.25);
        const float gain = DbToGain(static_cast<float>(step));
        // The gain builds up in the unencoded samples, so coding losses do not add up over the
        // attempts.
        for (size_t i = 0; i < pcm.Frames(); ++i) {
            pcm.left[i] *= gain;
            pcm.right[i] *= gain;
        }
    }
    throw std::runtime_error("the encoded file does not settle at its level");
}

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare file name has no parent directory to create.
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    // Lying beside the target, the temporary file is in the same directory, so the rename replaces
    // the old file in one step instead of copying.
    const fs::path temp = target.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Also true when the file could not be opened. The removal uses an error code so that its
        // own failure does not hide the write error.
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, target);
}

}  // namespace MusicGen
