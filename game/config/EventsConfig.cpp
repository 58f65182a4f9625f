/*
 * Static entry points through which game code raises notifications without knowing who listens.
 * Nearly all of them just pass their arguments to an Event, which calls its handlers in the order
 * they were added; Gameover also changes shared state first.
 */
#include "game/config/EventsConfig.h"

#include "game/config/GameConfig.h"
#include "game/utilities/ObjectAnimator.h"

namespace Bontu::Config {

void EventsConfig::CreateCharacter() { CreateCharacterEvent_.Invoke(); }
void EventsConfig::EndMap() { EndMapEvent_.Invoke(); }
void EventsConfig::ShowLevelComplete() { ShowLevelCompleteEvent_.Invoke(); }

void EventsConfig::Gameover() {
    // Only the first call gets through while the flag is set. It is set before the handlers run,
    // so a handler that calls Gameover again returns here instead of recursing.
    if (GameConfig::gameOver) return;
    Utilities::ObjectAnimator::StopAnim();
    GameConfig::gameOver = true;
    GameoverEvent_.Invoke();
}

void EventsConfig::StartGame() { StartGameEvent_.Invoke(); }

void EventsConfig::SetPosTeleportationPortal(bool ontrigger, Engine::Transform* transform) {
    // This is a single callback, not a handler list, so it needs its own test for being empty;
    // Invoke on an Event without handlers simply does nothing.
    if (TeleportationPortalEvent) TeleportationPortalEvent(ontrigger, transform);
}

void EventsConfig::LockClick(bool _lock) { LockClickEvent_.Invoke(_lock); }
void EventsConfig::InputCreateCheckPoint() { InputCreateCheckPointEvent_.Invoke(); }
void EventsConfig::InputRemoveCheckPoint() { InputRemoveCheckPointEvent_.Invoke(); }
void EventsConfig::ParticleGround(bool value) { ParticleGroundEvent_.Invoke(value); }
void EventsConfig::UpdatePosition(Engine::Vec3 pos) { UpdatePositionEvent_.Invoke(pos); }
void EventsConfig::ChangeMode(TRANSITION_MODE mode) { ChangeModeEvent_.Invoke(mode); }
void EventsConfig::UpdateWallNow(const CheckPointData& checkPointData) {
    UpdateWallNowEvent_.Invoke(checkPointData);
}
void EventsConfig::ChangeSpeed(SPEED speed) { ChangeSpeedEvent_.Invoke(speed); }
void EventsConfig::DataError(const std::string& message, bool canPlayOn) {
    DataErrorEvent_.Invoke(message, canPlayOn);
}

// A raise already under way still finishes its own snapshot of the list. Clear does not reset the
// id counter: if ids 1 to 3 were cleared, the next handler gets 4, and a late Remove(2) finds
// nothing.
void EventsConfig::ClearAll() {
    CreateCharacterEvent_.Clear();
    EndMapEvent_.Clear();
    ShowLevelCompleteEvent_.Clear();
    GameoverEvent_.Clear();
    StartGameEvent_.Clear();
    LockClickEvent_.Clear();
    InputCreateCheckPointEvent_.Clear();
    InputRemoveCheckPointEvent_.Clear();
    ParticleGroundEvent_.Clear();
    UpdatePositionEvent_.Clear();
    ChangeModeEvent_.Clear();
    UpdateWallNowEvent_.Clear();
    ChangeSpeedEvent_.Clear();
    DataErrorEvent_.Clear();
    TeleportationPortalEvent = nullptr;
}

}  // namespace Bontu::Config
