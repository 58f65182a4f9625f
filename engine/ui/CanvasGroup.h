#pragma once
// Group settings for a subtree of an interface: alpha multiplied into everything drawn
// below, whether its controls take input and whether it blocks pointer hits.
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup : public Component {
    BR_COMPONENT(CanvasGroup, Component, alpha, interactable, blocksRaycasts, ignoreParentGroups)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// Effective group values of an object: the product of the groups above it.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState EffectiveGroupState(const GameObject* obj);

}  // namespace Engine
