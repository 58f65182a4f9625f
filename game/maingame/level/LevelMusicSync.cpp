/*
 * Maps game time to seconds of run and, from that, to the position the music should have. Start
 * arms a pending move, and a later Update carries it out once the source is really playing.
 * FixedStep meanwhile records pairs of x and run time, which RunTimeAt searches to date a place. A
 * new Start drops these pairs but keeps the checkpoint times.
 */
#include "game/maingame/level/LevelMusicSync.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace Bontu::MainGame {

namespace {
// Fixed steps of places kept: a checkpoint is looked up within a few steps of its
// placement.
constexpr size_t kPlacesKept = 32;
}  // namespace

void LevelMusicSync::Start(double now, double runOffset) {
    running_ = true;
    pending_ = true;
    start_ = now;
    offset_ = runOffset;
    places_.clear();
}

void LevelMusicSync::Stop() { running_ = false; }

double LevelMusicSync::RunTime(double now) const {
    // Once stopped, this gives the run time the attempt began with, not the one it ended at.
    return running_ ? offset_ + (now - start_) : offset_;
}

void LevelMusicSync::FixedStep(double now, float x) {
    if (!running_) return;
    // The place is where the last step's move left the character.
    Place(x, RunTime(now) - Engine::Time::kFixedStep);
}

void LevelMusicSync::Place(float x, double runTime) {
    if (!running_) return;
    if (!places_.empty() && places_.back().x == x && places_.back().runTime == runTime) return;
    places_.push_back({x, runTime});
    if (places_.size() > kPlacesKept) places_.pop_front();
}

std::optional<double> LevelMusicSync::RunTimeAt(float x) const {
    std::optional<double> best;
    float bestDistance = 0;
    for (const auto& p : places_) {
        float d = std::fabs(p.x - x);
        // The <= lets the later of two equally near places win: with x 4 recorded at 1.00 s and
        // again at 1.02 s, asking for 4 gives 1.02.
        if (!best || d <= bestDistance) {
            best = p.runTime;
            bestDistance = d;
        }
    }
    return best;
}

double LevelMusicSync::CheckpointRunTime(int id) const {
    auto it = checkpoints_.find(id);
    return it == checkpoints_.end() ? 0.0 : it->second;
}

std::optional<double> LevelMusicSync::Update(double now, Engine::AudioSource* music) {
    if (!music || !running_) return std::nullopt;
    bool paused = music->isPaused();
    bool resumed = wasPaused_ && !paused;
    wasPaused_ = paused;
    // Leaving before pending_ and clip_ are touched keeps a start or a clip change waiting until
    // the source plays.
    if (paused || !music->isPlaying()) return std::nullopt;
    const void* clip = music->clip.get();
    bool newClip = clip != clip_;
    clip_ = clip;
    if (!pending_ && !resumed && !newClip) return std::nullopt;
    pending_ = false;
    double before = music->time();
    return music->SetHeardTime(MusicTime(now)) - before;
}

}  // namespace Bontu::MainGame
