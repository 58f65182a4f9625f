/*
 * Serves clips by file name, looking in `downloadedClips` before fetching through DataDownloader.
 * The cache works because DataDownloader names a clip with the full file name before calling back,
 * and later lookups compare that same name. OnEnable must have set AudioURLRoot before the first
 * fetch builds its address.
 */
#include "game/audio/ServerAudioManager.h"

#include "engine/audio/AudioFetch.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "game/utilities/PersistentInstance.h"

namespace Bontu::Audio {

BR_REGISTER_COMPONENT(Bontu::Audio::ServerAudioManager)

void ServerAudioManager::Awake() { duplicate_ = !Utilities::KeepFirstInstance(this, instance); }

void ServerAudioManager::OnEnable() {
    // AudioURLRoot is static, so only the surviving instance writes it.
    if (duplicate_) return;
    AudioURLRoot = Engine::JoinPath(Engine::AudioFetch::DataFolderAddress(), "audios");
}

void ServerAudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// The name must include the extension: "explode.mp3" can match, "explode" cannot, since nothing is
// appended here.
Engine::AudioClipRef ServerAudioManager::GetClip(const std::string& clipName) {
    if (!instance) return nullptr;
    for (const auto& c : instance->downloadedClips)
        if (c && c->name == clipName) return c;
    return nullptr;
}

Engine::Task ServerAudioManager::DownloadAudio(std::string audioName,
                                               ClipCallback finishedCallback) {
    std::string fileName = audioName;
    // The size test comes first because the subtraction would wrap around for names shorter than
    // four characters. "explode" becomes "explode.mp3", while "explode.mp3" stays as it is.
    bool hasExt =
        fileName.size() >= AUDIO_EXT.size() &&
        fileName.compare(fileName.size() - AUDIO_EXT.size(), AUDIO_EXT.size(), AUDIO_EXT) == 0;
    if (!hasExt) fileName += AUDIO_EXT;
    for (const auto& c : downloadedClips)
        if (c && c->name == fileName) {
            if (finishedCallback) finishedCallback(c);
            co_return;
        }
    std::string url = Engine::JoinPath(AudioURLRoot, fileName);
    // The task may run on another component; the cache is only touched while alive.
    Engine::Ref<ServerAudioManager> self(this);
    // Named before the wait: temporaries inside a co_await expression are mishandled by
    // some compilers.
    ClipCallback store = [self, finishedCallback](Engine::AudioClipRef clip) {
        if (clip && self) self->downloadedClips.push_back(clip);
        if (finishedCallback) finishedCallback(clip);
    };
    co_await DataDownloader::DownloadAudio(fileName, url, std::move(store));
}

}  // namespace Bontu::Audio
