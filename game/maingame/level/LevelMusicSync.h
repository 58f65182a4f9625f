#pragma once
// Keeps the music on the run. A level's beats are placed for a track that has played
// kLead seconds when the run starts; so at every start of play (the first attempt, a
// respawn at the start or at a practice checkpoint), whenever a new track starts and
// after a pause, the music is moved to the run's time plus that lead, counting the
// device's output delay and the player's own audio offset.
#include <deque>
#include <map>
#include <optional>

namespace Engine {
class AudioSource;
}

namespace Bontu::MainGame {

class LevelMusicSync {
public:
    // Track heard before the run starts: the level controller's start wait, the lead
    // the levels' beats are placed with.
    static constexpr double kLead = 0.5;

    // Play starts now (game time) with the run already runOffset seconds along.
    void Start(double now, double runOffset);
    // The attempt ended: the run clock stops until the next start.
    void Stop();
    bool running() const { return running_; }
    // Seconds of run since the level's start at game time now.
    double RunTime(double now) const;
    // Where the track should be at game time now: ahead of the run by the audio offset,
    // so that a device heard late still sounds the beats where the obstacles are.
    double MusicTime(double now) const { return kLead + RunTime(now) + audioOffset_; }
    // Seconds the music plays ahead of the run (the player's saved offset); takes
    // effect at the next start of play.
    void SetAudioOffset(double seconds) { audioOffset_ = seconds; }

    // Called every fixed step with the main character's x before it moves: remembers
    // which run time belongs to which place, for checkpoints.
    void FixedStep(double now, float x);
    // Remembers that the character was at x at that run time.
    void Place(float x, double runTime);
    // The run time at which the character was at x lately (a checkpoint just placed).
    std::optional<double> RunTimeAt(float x) const;
    void RememberCheckpoint(int id, double runTime) { checkpoints_[id] = runTime; }
    // The run time of a checkpoint (0 for one never seen, such as the level start).
    double CheckpointRunTime(int id) const;

    // Per frame: moves the music onto the run when play has just started, the source
    // has started a new clip or has been resumed. Returns the seconds it moved it by.
    std::optional<double> Update(double now, Engine::AudioSource* music);

private:
    bool running_ = false, pending_ = false, wasPaused_ = false;
    double start_ = 0, offset_ = 0, audioOffset_ = 0;
    const void* clip_ = nullptr;
    struct Spot {
        float x;
        double runTime;
    };
    std::deque<Spot> places_;
    std::map<int, double> checkpoints_;
};

}  // namespace Bontu::MainGame
