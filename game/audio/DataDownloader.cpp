#include "game/audio/DataDownloader.h"

#include "engine/audio/AudioFetch.h"
#include "game/config/EventsConfig.h"

namespace Bontu::Audio {

Engine::Task DataDownloader::DownloadAudio(std::string audioName, std::string url,
                                           ClipCallback finishedCallback) {
    auto fetch = Engine::AudioFetch::Start(url);
    co_await fetch->Done();
    // A failed fetch (missing, damaged or undecodable file) yields an empty clip: the game
    // plays on without that sound, and whoever runs the game hears of the file.
    Engine::AudioClipRef clip = fetch->ok() ? fetch->clip() : nullptr;
    if (!fetch->ok()) Config::EventsConfig::DataError(fetch->error(), true);
    if (clip) clip->name = audioName;
    if (finishedCallback) finishedCallback(clip);
}

}  // namespace Bontu::Audio
