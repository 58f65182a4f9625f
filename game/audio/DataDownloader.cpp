#include "game/audio/DataDownloader.h"

#include "engine/audio/AudioFetch.h"

namespace Bontu::Audio {

Engine::Task DataDownloader::DownloadAudio(std::string audioName, std::string url,
                                           ClipCallback finishedCallback) {
    auto fetch = Engine::AudioFetch::Start(url);
    co_await fetch->Done();
    // A failed fetch (missing or undecodable file) yields an empty clip, silently.
    Engine::AudioClipRef clip = fetch->ok() ? fetch->clip() : nullptr;
    if (clip) clip->name = audioName;
    if (finishedCallback) finishedCallback(clip);
}

}  // namespace Bontu::Audio
