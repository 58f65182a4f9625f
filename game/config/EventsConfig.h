#pragma once
// The game-wide event bus: fourteen events that components add handlers to when they
// start (keeping the returned id) and remove them from when they are destroyed, and the
// data error that tells whoever runs the game that packaged data cannot be used. Adding
// and removing replace the handler list as a whole, so a raise in progress keeps
// calling the list it started with.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/config/Event.h"
#include "game/config/LevelState.h"

namespace Engine {
class Transform;
}

namespace Bontu::Config {

#define BR_EVENTS_CONFIG_EVENT(Name, ...)                                                     \
public:                                                                                       \
    static int Add##Name(Event<__VA_ARGS__>::Handler h) { return Name##_.Add(std::move(h)); } \
    static void Remove##Name(int id) { Name##_.Remove(id); }                                  \
    static size_t Name##Count() { return Name##_.Count(); }                                   \
                                                                                              \
private:                                                                                      \
    static inline Event<__VA_ARGS__> Name##_;

class EventsConfig {
public:
    EventsConfig() = delete;

    BR_EVENTS_CONFIG_EVENT(CreateCharacterEvent)
    BR_EVENTS_CONFIG_EVENT(EndMapEvent)
    BR_EVENTS_CONFIG_EVENT(ShowLevelCompleteEvent)
    BR_EVENTS_CONFIG_EVENT(GameoverEvent)
    BR_EVENTS_CONFIG_EVENT(StartGameEvent)
    BR_EVENTS_CONFIG_EVENT(LockClickEvent, bool)
    BR_EVENTS_CONFIG_EVENT(InputCreateCheckPointEvent)
    BR_EVENTS_CONFIG_EVENT(InputRemoveCheckPointEvent)
    BR_EVENTS_CONFIG_EVENT(ParticleGroundEvent, bool)
    BR_EVENTS_CONFIG_EVENT(UpdatePositionEvent, Engine::Vec3)
    BR_EVENTS_CONFIG_EVENT(ChangeModeEvent, TRANSITION_MODE)
    BR_EVENTS_CONFIG_EVENT(UpdateWallNowEvent, const CheckPointData&)
    BR_EVENTS_CONFIG_EVENT(ChangeSpeedEvent, SPEED)
    // "<file>: <problem>"; canPlayOn: the game goes on without it (a track plays silent).
    BR_EVENTS_CONFIG_EVENT(DataErrorEvent, const std::string&, bool)

public:
    // A plain field rather than an event; nothing subscribes to it.
    static inline std::function<void(bool, Engine::Transform*)> TeleportationPortalEvent;

    static void CreateCharacter();
    static void EndMap();
    static void ShowLevelComplete();
    // Once per attempt: freezes the object animations, sets GameConfig::gameOver and
    // raises GameoverEvent; a second call while gameOver is set does nothing.
    static void Gameover();
    static void StartGame();
    static void SetPosTeleportationPortal(bool ontrigger, Engine::Transform* transform);
    static void LockClick(bool _lock);
    static void InputCreateCheckPoint();
    static void InputRemoveCheckPoint();
    static void ParticleGround(bool value);
    static void UpdatePosition(Engine::Vec3 pos);
    static void ChangeMode(TRANSITION_MODE mode);
    static void UpdateWallNow(const CheckPointData& checkPointData);
    static void ChangeSpeed(SPEED speed);
    static void DataError(const std::string& message, bool canPlayOn);

    // Drops every handler (tests).
    static void ClearAll();
};

#undef BR_EVENTS_CONFIG_EVENT

}  // namespace Bontu::Config
