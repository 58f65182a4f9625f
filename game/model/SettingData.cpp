/*
 * Turns the player's saved settings into values the game can use and writes changes back to the
 * settings store. Load brings the volumes and the audio offset within their limits, while Peek
 * returns the stored record as it is. The volume and offset setters first limit the new value, a
 * volume then goes to the live audio source if there is one, and the whole record is saved.
 * SetDefault fills in the first values once, guarded by genDefault.
 */
#include "game/model/SettingData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/model/SavedRecord.h"

namespace Bontu::Model {

using Config::GameConfig;

namespace {
// The offset within the limits, and a message when it was outside them.
int ClampedOffset(double ms, std::string* message) {
    constexpr int kMax = SettingData::kMaxAudioOffsetMs;
    // An infinite or NaN offset becomes 0 rather than a limit: 750 gives 500 and -750 gives -500,
    // but infinity gives 0.
    double clamped = std::isfinite(ms) ? std::clamp(ms, double(-kMax), double(kMax)) : 0.0;
    // NaN compares unequal to everything, so it produces the message too.
    if (clamped != ms && message) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "audio offset %g ms is beyond %d ms either way; %d ms is used", ms, kMax,
                      static_cast<int>(clamped));
        *message = text;
    }
    return static_cast<int>(std::lround(clamped));
}
}  // namespace

SettingData SettingData::Load() {
    auto s = LoadSaved<SettingData>(SAVE_KEY);
    // A saved file edited by hand or damaged: still within the limits.
    std::string message;
    s.audioOffsetMs = ClampedOffset(s.audioOffsetMs, &message);
    if (!message.empty()) Engine::Log::Warning("saved settings: " + message);
    // The range test is negated so that NaN fails it as well; NaN is not above 1 either, so it
    // becomes 0.
    for (float* volume : {&s.music, &s.sfx})
        if (!(*volume >= 0 && *volume <= 1)) {
            float clamped = *volume > 1 ? 1.0f : 0.0f;
            Engine::Log::Warning("saved settings: volume " + std::to_string(*volume) +
                                 " is outside 0 to 1; " + std::to_string(clamped) + " is used");
            *volume = clamped;
        }
    return s;
}
SettingData SettingData::Peek() {
    SettingData record;
    // A failed parse may already have filled some fields, so the record is put back to its
    // defaults as a whole.
    if (!Engine::Settings::HasText(SAVE_KEY) ||
        !Engine::Json::FromJson(Engine::Settings::GetString(SAVE_KEY), record))
        record = SettingData();
    return record;
}

void SettingData::Save() { StoreSaved(SAVE_KEY, *this); }

void SettingData::SetDefault() {
    // Without the configuration genDefault stays false, so a later call can still fill in the
    // defaults; once it is true the player's own values are kept.
    if (GameConfig::gameDataConfig && !genDefault) {
        music = 1;
        sfx = 1;
        progressBar = true;
        genDefault = true;
        options = GameConfig::gameDataConfig->options;
    }
    Save();
}

float SettingData::Volume(float sliderValue) {
    constexpr float kOffBelow = 0.02f;
    // A position of 0.019 gives 0, 0.02 is kept as it is, and 1.3 gives 1.
    if (!(sliderValue >= kOffBelow)) return 0;  // NaN too
    return std::min(sliderValue, 1.0f);
}

void SettingData::UpdateSfx(float value) {
    sfx = Volume(value);
    if (auto* audio = GameConfig::audioManager)
        if (auto* source = audio->audioEffect.get()) source->SetVolume(sfx);
    Save();
}

void SettingData::UpdateMusic(float value) {
    music = Volume(value);
    if (auto* audio = GameConfig::audioManager)
        if (auto* source = audio->audioBackground.get()) source->SetVolume(music);
    Save();
}

std::string SettingData::SetAudioOffset(double ms) {
    std::string message;
    audioOffsetMs = ClampedOffset(ms, &message);
    Save();
    return message;
}

void SettingData::SetOptionValue(const std::string& nameOption, bool value) {
    for (auto& option : options)
        if (option.name == nameOption) {
            option.on = value;
            Save();
            return;
        }
}

bool SettingData::GetOptionValue(const std::string& name) const {
    for (const auto& option : options)
        if (option.name == name) return option.on;
    return false;
}

}  // namespace Bontu::Model
