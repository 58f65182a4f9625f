#pragma once
// A vehicle mode's movement data from "Datas/CharacterData": gravity and jump values
// per size, the values in force (`current`) and the size and gravity notifications.
#include <memory>
#include <string>

#include "engine/core/Reflect.h"
#include "game/config/Event.h"
#include "game/config/LevelState.h"

namespace Bontu::Model {

struct MovementParam {
    float speed = 0;
    // Gravity scale; its sign is the gravity direction (positive falls down).
    float gravity = 0;
    // Jump velocity (cube, robot, UFO, spider) or vertical acceleration (ship).
    float velocity = 0;
    BR_FIELDS(speed, gravity, velocity)

    MovementParam Clone() const { return *this; }
};

class CharacterGroupData {
public:
    int id = 0;
    int groupId = 0;
    std::string name;
    float size = 0;
    GameUI::GroundFix groundFix;
    MovementParam smallSize;
    MovementParam normalSize;
    BR_FIELDS(id, groupId, name, size, groundFix, smallSize, normalSize)

    // The values in force; not part of the file.
    MovementParam current;

    Config::Event<float> ChangeSizeEvent;
    Config::Event<float> gravityChangedEvent;
    int AddChangeSizeEvent(Config::Event<float>::Handler h) {
        return ChangeSizeEvent.Add(std::move(h));
    }
    void RemoveChangeSizeEvent(int id_) { ChangeSizeEvent.Remove(id_); }
    int AddGravityChangedEvent(Config::Event<float>::Handler h) {
        return gravityChangedEvent.Add(std::move(h));
    }
    void RemoveGravityChangedEvent(int id_) { gravityChangedEvent.Remove(id_); }

    // Prepares the entry for use: size 1, groupId = group.id, values of normal size
    // with the gravity direction of `smallSize`.
    void Init(const CharacterGroupData& group);
    void UpdateBySize(float newSize);
    void SetSize(float newSize);
    void SetGravity(float gravity);
    int GetSign() const { return current.gravity >= 0 ? 1 : -1; }
    float GetGravity() const { return current.gravity; }
    // Carries size and gravity direction of `other` over to this fresh data.
    void SyncControl(const CharacterGroupData& other);
    void SetJumpHeight(float height) { current.velocity = height; }
    // A copy for a dual-mode clone: no name and no handlers.
    std::shared_ptr<CharacterGroupData> Clone() const;
};

}  // namespace Bontu::Model
