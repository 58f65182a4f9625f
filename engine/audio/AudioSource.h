#pragma once
// A component that plays one clip at a time: music and effects sources play side by
// side. Streamed clips share the mixer's one music stream (the source that starts
// one takes the stream over); decoded clips play on the source's own channel.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Component {
    BR_COMPONENT(AudioSource, Component, volume, loop)
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClipRef clip;  // may be empty: playing it is silent
    float volume = 1;   // 0..1, applied at once by SetVolume or at the next frame
    bool loop = false;

    void Play();  // from the start; whatever was playing stops
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const { return state_ == State::Paused; }
    void SetVolume(float v);
    // Playback position of a streamed clip in seconds (0 when nothing streams from
    // this source), and moving it; decoded clips have no position.
    double time() const;
    void SetTime(double seconds);
    // Moves a streamed clip so that `seconds` is what is heard now: the output's delay
    // is added. Returns the position set.
    double SetHeardTime(double seconds);
    // Seconds between mixing a sample and hearing it.
    static double OutputLatency();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by the audio module: applies volume and notices a clip that ended.
    void Sync();
    // Applies the global pause to this source's output.
    void ApplyPause();
    // The music stream was taken by another source.
    void LoseMusic();

private:
    enum class State { Stopped, Playing, Paused };
    bool OutputActive() const;
    void Register();
    void Unregister();
    State state_ = State::Stopped;
    AudioClipRef playing_;  // the clip started by the last Play
    int channel_ = -1;
    bool registered_ = false;
};

// The global switch of all audio output (a pause menu, the app in the background).
namespace AudioListener {
void SetPause(bool paused);
bool pause();
// How far the sound output has got on the game's real clock (unscaled time), -1 while
// no device is open. A headless run that records its sound waits for it.
double OutputClock();
// When the sound written to a file (the disk driver) starts, on that clock; -1 when the
// sound does not go to a file.
double RecordingStart();
}  // namespace AudioListener

}  // namespace Engine
