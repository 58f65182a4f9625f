#pragma once
// Structural check of MPEG audio data: walks the frame headers so that a cut or
// damaged file is refused before the decoder sees it (decoders play such files
// with a silent gap or stop early without saying so).
#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine::detail {

struct Mp3Scan {
    bool isMpeg = false;  // the data starts like MPEG audio (ID3 tag or frame sync)
    bool ok = false;      // every frame is whole and the stream is consistent
    std::string problem;  // why not, with the byte offset
    int frames = 0;
    double seconds = 0;
};

Mp3Scan ScanMp3(const uint8_t* data, size_t size);

}  // namespace Engine::detail
