#pragma once
// The audio module's shared state: the mixer device (opened on first use, falling
// back to the dummy driver when no device can be opened), source channels, the one
// music stream, the global pause and the per-frame system that completes fetches.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine {
class AudioSource;
class AudioFetch;
}  // namespace Engine

namespace Engine::detail {

// Sample frames the mixer hands the device at a time.
constexpr int kMixBufferFrames = 1024;

class AudioDevice {
public:
    static AudioDevice& Get();  // opens the device and hooks the frame on first call
    // False once the device is gone at program exit (objects destroyed later skip it).
    static bool Alive();
    ~AudioDevice();
    bool open() const { return open_; }
    // Serialises decoder set-up between the fetch worker and the main thread.
    std::mutex& loaderMutex() { return loaderMutex_; }

    int AcquireChannel();
    void ReleaseChannel(int channel);

    AudioSource* musicOwner = nullptr;
    bool globalPause = false;
    std::vector<AudioSource*> sources;  // live sources, for volume sync and pause

private:
    AudioDevice();
    bool open_ = false;
    std::mutex loaderMutex_;
    std::vector<int> freeChannels_;
    int channelCount_ = 0;
};

// How far the sound output has got, on the game's real clock: the real time at which
// the device opened plus the seconds of sound mixed since; -1 before it opens.
double OutputClock();
double OutputOpenedAt();
// Buffers mixed since the device opened.
uint64_t MixCount();

// Hands a fetch to the worker; `file` is relative to the data folder, "" if refused.
void QueueFetch(std::shared_ptr<AudioFetch> fetch, std::string file);
// Whether completions wait for the worker (see AudioFetch::SetCompleteNextFrame).
bool& CompleteNextFrame();

}  // namespace Engine::detail
