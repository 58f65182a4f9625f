/*
 * Loads sounds and plays them through two sources, one for music and one for effects.
 * DownloadStartAudios fills the six fixed clip fields, and LoadAudio puts the current level's
 * track into the music source; both ask ServerAudioManager, which answers through a callback with
 * a clip or an empty one. The other Play methods hand a stored clip to PlayAudio, so a clip that
 * has not arrived yet is passed on empty. Awake decides whether this copy is the one registered in
 * GameConfig::audioManager.
 */
#include "game/audio/AudioManager.h"

#include <iterator>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/audio/ServerAudioManager.h"
#include "game/config/GameConfig.h"
#include "game/model/GameManager.h"
#include "game/utilities/PersistentInstance.h"

namespace Bontu::Audio {

using Config::GameConfig;

BR_REGISTER_COMPONENT(Bontu::Audio::AudioManager)

void AudioManager::Awake() {
    duplicate_ = !Utilities::KeepFirstInstance(this, GameConfig::audioManager);
    if (!duplicate_) Engine::Log::SetEnabled(false);
}

// The pointer is cleared only while it still names this object, so a duplicate going away leaves
// the surviving manager registered.
void AudioManager::OnDestroy() {
    if (!duplicate_ && GameConfig::audioManager == this) GameConfig::audioManager = nullptr;
}

Model::SettingData& AudioManager::setting() const {
    return Model::GameManager::Instance().settingData;
}

void AudioManager::SetUp() {
    auto& s = setting();
    if (audioBackground) audioBackground->SetVolume(Model::SettingData::Volume(s.music));
    if (audioEffect) audioEffect->SetVolume(Model::SettingData::Volume(s.sfx));
}

Engine::Task AudioManager::DownloadStartAudios() {
    // Shared with the callbacks, which may outlive this task if it is stopped.
    auto finished = std::make_shared<int>(0);
    struct Slot {
        const std::string& name;
        Engine::AudioClipRef& field;
    };
    const Slot slots[] = {{quitSound_name, quitSound}, {playSound_name, playSound},
                          {endStart_name, endStart},   {explode_name, explode},
                          {menuLoop_name, menuLoop},   {lullwickMe_Name, lullwickMe}};
    for (const auto& slot : slots) {
        // The callback copies this pointer because `slots` lives in the task's frame, which is
        // gone if the task is stopped before the clip arrives.
        Engine::AudioClipRef* field = &slot.field;
        DownloadAudio(slot.name, [finished, field](Engine::AudioClipRef clip) {
            // An empty clip counts too, so one missing file cannot keep the task waiting for the
            // sixth answer.
            ++*finished;
            *field = std::move(clip);
        });
    }
    while (*finished < static_cast<int>(std::size(slots))) co_await Engine::Wait::NextFrame();
}

void AudioManager::DownloadAudio(std::string audioName, ClipCallback finishedCallback) {
    StartCoroutine(DownloadAudioTask(std::move(audioName), std::move(finishedCallback)));
}

Engine::Task AudioManager::DownloadAudioTask(std::string audioName, ClipCallback finishedCallback) {
    auto* server = ServerAudioManager::instance;
    if (!server) {
        // Without the fetching half nothing can arrive; report the clip as missing.
        Engine::Log::Warning("no ServerAudioManager: \"" + audioName + "\" stays silent");
        if (finishedCallback) finishedCallback(nullptr);
        co_return;
    }
    co_await server->DownloadAudio(std::move(audioName), std::move(finishedCallback));
}

Engine::Task AudioManager::LoadAudio() {
    if (audioBackground) audioBackground->Stop();
    Engine::AudioClipRef pending;
    int level = Model::GameManager::Instance().levelData.currentLevel;
    // With the default 21 titles, levels 0 to 20 pass; level 21 ends here, with the music already
    // stopped.
    if (level < 0 || level >= static_cast<int>(levelNames.size())) {
        Engine::Log::Error("level " + std::to_string(level) + " has no entry in levelNames");
        co_return;
    }
    if (auto* server = ServerAudioManager::instance) {
        ClipCallback keep = [&pending](Engine::AudioClipRef clip) { pending = std::move(clip); };
        co_await server->DownloadAudio(levelNames[static_cast<size_t>(level)], std::move(keep));
    }
    co_await Engine::Wait::EndOfFrame();
    // After a failed fetch `pending` is empty, so the previous track is taken out of the source
    // and not played again.
    PlayAudio(audioBackground.get(), pending);
}

void AudioManager::PlayAudio(Engine::AudioSource* audioSource, Engine::AudioClipRef clip) {
    if (!audioSource) return;
    audioSource->clip = std::move(clip);
    audioSource->Play();
}

void AudioManager::ResumeAudio() {
    if (audioBackground) audioBackground->UnPause();
}

void AudioManager::PlayAudioHome() {
    // The menu loop already in the source is left alone, so it does not start over. Two empty
    // clips also compare equal, so nothing happens before `menuLoop` has arrived.
    if (!audioBackground || audioBackground->clip == menuLoop) return;
    audioBackground->Stop();
    PlayAudio(audioBackground.get(), menuLoop);
}

void AudioManager::PlayAudioPLay() {
    if (audioEffect) audioEffect->Stop();
    PlayAudio(audioEffect.get(), playSound);
}

void AudioManager::PlayAudioExplode() {
    // With GameConfig::checkpoint set, the music plays on through the explosion.
    if (!GameConfig::checkpoint && audioBackground) audioBackground->Stop();
    PlayAudio(audioEffect.get(), explode);
}

void AudioManager::PlayAudioQuit() { PlayAudio(audioEffect.get(), quitSound); }

void AudioManager::PlayEndStart() {
    if (audioBackground) audioBackground->Stop();
    PlayAudio(audioEffect.get(), endStart);
}

void AudioManager::PlayLullwick() {
    if (audioBackground) audioBackground->Stop();
    PlayAudio(audioBackground.get(), lullwickMe);
}

}  // namespace Bontu::Audio
