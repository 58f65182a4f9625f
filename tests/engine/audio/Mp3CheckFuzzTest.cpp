// Damaged MP3 bytes are judged without reading outside the data or crashing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Mp3Check.h"
#include "tests/fixtures/Mutate.h"
#include "tests/fixtures/audio/Mp3Fixture.h"

namespace {

TEST(Mp3CheckFuzzTest, DamagedFramesNeverCrash) {
    auto tone = AudioFixture::EncodeTone(0.3);
    ASSERT_TRUE(Engine::detail::ScanMp3(tone.data(), tone.size()).ok);
    // Also behind an ID3 tag (flags, then a syncsafe size of 4) so its header is hit too.
    std::string tagged("ID3\x03\x00\x00\x00\x00\x00\x04TIT2", 14);
    static constexpr char kBytes[] = "\xFF\xFB\xF3\xE2\x90\x64\xC4\x00\x7F\x80\x10ID3TAGXingInfo";
    Fixture::Mutator mutate(std::string_view(kBytes, sizeof kBytes - 1));
    const std::string bases[] = {std::string(tone.begin(), tone.end()),
                                 tagged + std::string(tone.begin(), tone.end())};
    int ok = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string s = mutate(bases[i % 2]);
        // Exactly sized, so reading past the end is caught by the memory checker.
        std::vector<uint8_t> bytes(s.begin(), s.end());
        auto scan = Engine::detail::ScanMp3(bytes.data(), bytes.size());
        if (scan.ok) {
            ++ok;
            EXPECT_GT(scan.frames, 0);
        } else if (scan.isMpeg) {
            EXPECT_FALSE(scan.problem.empty());
        }
    }
    EXPECT_GT(ok, 0);
}

TEST(Mp3CheckTest, AFrameHeaderOfAnotherStreamIsDamage) {
    // 22050 Hz at 32 kbit/s: frames of 104 bytes plus the padding byte.
    auto tone = AudioFixture::EncodeTone(0.5, 22050, 32, true);
    ASSERT_TRUE(Engine::detail::ScanMp3(tone.data(), tone.size()).ok);
    size_t pos = 0;
    for (int frame = 0; frame < 6; ++frame) pos += 104 + ((tone[pos + 2] >> 1) & 1);
    ASSERT_EQ(tone[pos], 0xFF);
    // Joint stereo turned mono: the frame keeps its length, only its header is wrong.
    for (uint8_t channelMode : {0xC0, 0x80}) {
        auto damaged = tone;
        damaged[pos + 3] = static_cast<uint8_t>((damaged[pos + 3] & 0x3F) | channelMode);
        auto scan = Engine::detail::ScanMp3(damaged.data(), damaged.size());
        EXPECT_EQ(scan.ok, channelMode == 0x80) << scan.problem;  // dual channel is still stereo
        if (!scan.ok)
            EXPECT_EQ(scan.problem, "damaged frame header at byte " + std::to_string(pos));
    }
}

}  // namespace
