#pragma once
// Fetches one audio file by address and hands the decoded clip, or none, to a callback.
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"

namespace Bontu::Audio {

// A clip callback: the clip may be empty.
using ClipCallback = std::function<void(Engine::AudioClipRef)>;

class DataDownloader {
public:
    // Awaited inside a task; names a fetched clip `audioName` (file name with extension).
    static Engine::Task DownloadAudio(std::string audioName, std::string url,
                                      ClipCallback finishedCallback);
};

}  // namespace Bontu::Audio
