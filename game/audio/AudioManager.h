#pragma once
// The player of all music and effects: two sources (music, effects), the six fixed
// clips fetched at start-up and the level tracks by title. Persistent; the first
// instance registers in GameConfig and later copies remove themselves.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/audio/DataDownloader.h"

namespace Bontu::Model {
class SettingData;
}

namespace Bontu::Audio {

class AudioManager : public Engine::Component {
    BR_COMPONENT(AudioManager, Engine::Component, audioBackground, audioEffect, levelNames,
                 quitSound_name, playSound_name, endStart_name, explode_name, menuLoop_name,
                 lullwickMe_Name)
public:
    Engine::Ref<Engine::AudioSource> audioBackground;
    Engine::Ref<Engine::AudioSource> audioEffect;
    // Entry i is the title of level i and the base name of its track.
    std::vector<std::string> levelNames = {
        "First Pulse",   "Neon Steps",   "Bassline Rise", "Skyward Drift", "Gravity Hop",
        "Circuit Run",   "Night Orbit",  "Prism Rush",    "Echo Chamber",  "Static Bloom",
        "Voltage",       "Hyper Lane",   "Stardust Jam",  "Lunar Switch",  "Overdrive",
        "Glass Tempest", "Quantum Beat", "Iron Cascade",  "Aurora Break",  "Final Frequency",
        "Zenith"};
    std::string quitSound_name = "quitSound";
    std::string playSound_name = "playSound";
    std::string endStart_name = "endStart";
    std::string explode_name = "explode";
    std::string menuLoop_name = "menuLoop";
    std::string lullwickMe_Name = "LullwickMe";

    Model::SettingData& setting() const;

    void SetUp();
    Engine::Task DownloadStartAudios();
    void DownloadAudio(std::string audioName, ClipCallback finishedCallback);
    Engine::Task LoadAudio();
    void PlayAudio(Engine::AudioSource* audioSource, Engine::AudioClipRef clip);
    void ResumeAudio();
    void PlayAudioHome();
    void PlayAudioPLay();
    void PlayAudioExplode();
    void PlayAudioQuit();
    void PlayEndStart();
    void PlayLullwick();

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task DownloadAudioTask(std::string audioName, ClipCallback finishedCallback);

    Engine::AudioClipRef quitSound, playSound, endStart, explode, menuLoop, lullwickMe;
    bool duplicate_ = false;
};

}  // namespace Bontu::Audio
