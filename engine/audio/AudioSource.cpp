/*
 * Plays one clip per source through SDL_mixer, streamed clips on the single music stream and
 * decoded ones on a channel the source takes when first needed. Play records the started clip in
 * playing_, and later calls consult that rather than clip, which may have been reassigned since.
 * The device's musicOwner says who holds the stream, so a source acts on the music only while it
 * is the owner. Pausing combines the source's own state with the global pause, and Sync clears the
 * state once the mixer reports that the sound has ended.
 */
#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"

namespace Engine {

namespace {
// Clamps to 0..1 and scales to the mixer's 0..128: 0.5 gives 64 and 1.7 gives 128.
int MixVolume(float v) {
    if (!(v >= 0)) v = 0;  // NaN reads as silent
    return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

BR_REGISTER_COMPONENT(Engine::AudioSource)

AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), loop(o.loop) {}

AudioSource::~AudioSource() { Unregister(); }

void AudioSource::Register() {
    if (registered_) return;
    detail::AudioDevice::Get().sources.push_back(this);
    registered_ = true;
}

// Alive is asked before Get because a source destroyed at program exit may outlast the device.
// Stop comes before the channel is released, so that the next source to get it does not inherit a
// running sound.
void AudioSource::Unregister() {
    if (!registered_ || !detail::AudioDevice::Alive()) return;
    Stop();
    auto& d = detail::AudioDevice::Get();
    d.sources.erase(std::remove(d.sources.begin(), d.sources.end(), this), d.sources.end());
    if (channel_ >= 0) d.ReleaseChannel(channel_);
    channel_ = -1;
    registered_ = false;
}

void AudioSource::Awake() { Register(); }
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Unregister(); }

void AudioSource::Play() {
    Register();
    Stop();
    auto& d = detail::AudioDevice::Get();
    if (!clip || !d.open()) return;  // an empty clip is silence, not an error
    auto& b = clip->backend();
    if (b.music) {
        // The previous owner only drops its state; Mix_PlayMusic itself replaces what was
        // streaming. If the start fails, nobody owns the stream.
        if (d.musicOwner && d.musicOwner != this) d.musicOwner->LoseMusic();
        d.musicOwner = this;
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(b.music, loop ? -1 : 0) != 0) {
            d.musicOwner = nullptr;
            return;
        }
    } else if (b.chunk) {
        // The channel is kept for later plays until Unregister. When none can be had, the source
        // simply stays stopped.
        if (channel_ < 0) channel_ = d.AcquireChannel();
        if (channel_ < 0) return;
        Mix_Volume(channel_, MixVolume(volume));
        if (Mix_PlayChannel(channel_, b.chunk, loop ? -1 : 0) < 0) return;
    } else {
        return;
    }
    playing_ = clip;
    state_ = State::Playing;
    // Starting a sound does not take over the global pause, so one started during it has to be
    // held here.
    ApplyPause();
}

void AudioSource::Stop() {
    if (state_ == State::Stopped && !playing_) return;
    auto& d = detail::AudioDevice::Get();
    if (playing_ && playing_->backend().music) {
        if (d.musicOwner == this) {
            Mix_HaltMusic();
            d.musicOwner = nullptr;
        }
    } else if (channel_ >= 0) {
        Mix_HaltChannel(channel_);
    }
    playing_.reset();
    state_ = State::Stopped;
}

void AudioSource::LoseMusic() {
    playing_.reset();
    state_ = State::Stopped;
}

void AudioSource::Pause() {
    if (state_ != State::Playing) return;
    state_ = State::Paused;
    ApplyPause();
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    ApplyPause();
}

void AudioSource::ApplyPause() {
    auto& d = detail::AudioDevice::Get();
    if (!playing_) return;
    // Either reason is enough: UnPause under a global pause changes the state, but the sound stays
    // held until that pause is lifted.
    bool hold = state_ == State::Paused || d.globalPause;
    if (playing_->backend().music) {
        if (d.musicOwner != this) return;
        if (hold)
            Mix_PauseMusic();
        else
            Mix_ResumeMusic();
    } else if (channel_ >= 0) {
        if (hold)
            Mix_Pause(channel_);
        else
            Mix_Resume(channel_);
    }
}

// SDL_mixer counts paused sounds as playing, so Sync does not mistake a pause for the end of the
// clip.
bool AudioSource::OutputActive() const {
    if (!playing_) return false;
    auto& d = detail::AudioDevice::Get();
    if (playing_->backend().music) return d.musicOwner == this && Mix_PlayingMusic();
    return channel_ >= 0 && Mix_Playing(channel_) &&
           Mix_GetChunk(channel_) == playing_->backend().chunk;
}

bool AudioSource::isPlaying() const { return state_ == State::Playing && OutputActive(); }

void AudioSource::SetVolume(float v) {
    volume = v;
    Sync();
}

void AudioSource::Sync() {
    if (!playing_) return;
    if (!OutputActive()) {
        if (playing_->backend().music && detail::AudioDevice::Get().musicOwner == this)
            detail::AudioDevice::Get().musicOwner = nullptr;
        playing_.reset();
        state_ = State::Stopped;
        return;
    }
    if (playing_->backend().music)
        Mix_VolumeMusic(MixVolume(volume));
    else
        Mix_Volume(channel_, MixVolume(volume));
}

double AudioSource::time() const {
    if (!playing_ || !playing_->backend().music) return 0;
    if (detail::AudioDevice::Get().musicOwner != this) return 0;
    // The mixer answers -1 when it cannot tell the position, which is read as 0.
    double t = Mix_GetMusicPosition(playing_->backend().music);
    return t > 0 ? t : 0;
}

void AudioSource::SetTime(double seconds) {
    if (!playing_ || !playing_->backend().music) return;
    if (detail::AudioDevice::Get().musicOwner != this) return;
    Mix_SetMusicPosition(std::max(0.0, seconds));
}

double AudioSource::SetHeardTime(double seconds) {
    // The delay holds only if no buffer is mixed between reading it and the move; when
    // one was, the move is made again with the new delay.
    double target = seconds;
    // After three tries the last position stands even if another buffer was mixed, so the loop is
    // bounded.
    for (int tries = 0; tries < 3; ++tries) {
        uint64_t mixes = detail::MixCount();
        target = seconds + OutputLatency();
        SetTime(target);
        if (detail::MixCount() == mixes) break;
    }
    return target;
}

double AudioSource::OutputLatency() {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!detail::AudioDevice::Get().open() || !Mix_QuerySpec(&freq, &format, &channels) ||
        freq <= 0)
        return 0;
    // Recorded to a file, what is mixed next is written at the output clock; a sound
    // card plays it after the buffer it is playing now.
    const char* driver = SDL_GetCurrentAudioDriver();
    // With the output clock at 10.30 and game time at 10.25 the delay is 0.05 s; a clock behind
    // the game gives 0.
    if (driver && std::strcmp(driver, "disk") == 0)
        return std::clamp(detail::OutputClock() - Time::unscaledTime(), 0.0, 0.5);
    // At 48000 Hz this is 1024 / 48000, about 0.021 s.
    return static_cast<double>(detail::kMixBufferFrames) / freq;
}

namespace AudioListener {
void SetPause(bool paused) {
    auto& d = detail::AudioDevice::Get();
    if (d.globalPause == paused) return;
    d.globalPause = paused;
    // Each source works out its hold afresh, so one paused on its own stays paused when the global
    // pause ends.
    for (auto* s : d.sources) s->ApplyPause();
}
bool pause() { return detail::AudioDevice::Get().globalPause; }
double OutputClock() { return detail::OutputClock(); }
double RecordingStart() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "disk") != 0) return -1;
    double clock = detail::OutputClock();
    return clock < 0 ? -1 : detail::OutputOpenedAt();
}
}  // namespace AudioListener

}  // namespace Engine
