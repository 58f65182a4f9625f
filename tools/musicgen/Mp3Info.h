#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace MusicGen {

// What the frame headers of an MP3 file say about it.
struct Mp3Info {
    int sampleRate = 0;
    int channels = 0;
    int frames = 0;  // audio frames, without the length header frame
    int kbps = 0;    // of the first audio frame
    int delay = 0;   // encoder delay and end padding from the LAME header, in samples
    int padding = 0;
    bool gapless = false;  // a LAME header was found
    double Seconds() const;
};

// Walks the MPEG-1 Layer III frames; nothing when the bytes are not such a file.
std::optional<Mp3Info> ReadMp3Info(const std::vector<std::uint8_t>& bytes);

}  // namespace MusicGen
