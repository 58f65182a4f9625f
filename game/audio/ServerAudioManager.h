#pragma once
// Turns an audio file name into a clip: from the run's cache, or by fetching the file
// from the "audios" folder of the packaged data. Persistent; the first instance wins.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/audio/DataDownloader.h"

namespace Bontu::Audio {

class ServerAudioManager : public Engine::Component {
    BR_COMPONENT(ServerAudioManager, Engine::Component)
public:
    static inline ServerAudioManager* instance = nullptr;
    static inline const std::string AUDIO_EXT = ".mp3";
    static inline std::string AudioURLRoot;

    // The cache: every clip fetched this run, named "<base name>.mp3"; only grows.
    std::vector<Engine::AudioClipRef> downloadedClips;

    ServerAudioManager() = default;
    ServerAudioManager(const ServerAudioManager& o) : Component(o) {}

    // A cached name calls back at once; otherwise the file is fetched (next frame at
    // the earliest) and, when it decodes, added to the cache.
    Engine::Task DownloadAudio(std::string audioName, ClipCallback finishedCallback);
    static Engine::AudioClipRef GetClip(const std::string& clipName);

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;
};

}  // namespace Bontu::Audio
