/*
 * Maintains the movement values in force for one mode as its size and gravity direction change.
 * Size picks the small or normal set, while the direction lives only in the sign of
 * current.gravity and is carried across each switch. The setters update the data before raising
 * their events, so handlers read the new values.
 */
#include "game/model/CharacterGroupData.h"

namespace Bontu::Model {

void CharacterGroupData::Init(const CharacterGroupData& group) {
    size = 1;
    groupId = group.id;
    current = smallSize;
    UpdateBySize(1);
}

// Takes the sign before current is overwritten and multiplies it into the new set, so configured
// gravities are expected to be positive: -3 in force and 5 in the chosen set gives -5. Sizes below
// 1 pick the small set. No event is raised.
void CharacterGroupData::UpdateBySize(float newSize) {
    float s = current.gravity >= 0 ? 1.0f : -1.0f;
    current = newSize < 1 ? smallSize.Clone() : normalSize.Clone();
    current.gravity = s * current.gravity;
}

void CharacterGroupData::SetSize(float newSize) {
    size = newSize;
    UpdateBySize(newSize);
    ChangeSizeEvent.Invoke(newSize);
}

void CharacterGroupData::SetGravity(float gravity) {
    current.gravity = gravity;
    gravityChangedEvent.Invoke(gravity);
}

// SetSize keeps this object's own direction, so the flip below is only right if that direction
// starts positive: own gravity 5 with the other at -3 ends at -5, keeping its own strength.
void CharacterGroupData::SyncControl(const CharacterGroupData& other) {
    SetSize(other.size);
    float g = current.gravity;
    SetGravity(other.current.gravity >= 0 ? g : -g);
}

std::shared_ptr<CharacterGroupData> CharacterGroupData::Clone() const {
    auto copy = std::make_shared<CharacterGroupData>();
    copy->id = id;
    copy->groupId = groupId;
    copy->size = size;
    copy->groundFix = groundFix;
    copy->smallSize = smallSize.Clone();
    copy->normalSize = normalSize.Clone();
    copy->current = current.Clone();
    return copy;
}

}  // namespace Bontu::Model
