/*
 * Walks from an object up through its parents, combining the enabled groups it meets: alphas
 * multiply, and a flag stays true only while every group agrees.
 */
#include "engine/ui/CanvasGroup.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::CanvasGroup)

GroupState EffectiveGroupState(const GameObject* obj) {
    GroupState s;
    for (const GameObject* o = obj; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // The stopping group's own values still count; only higher objects are skipped.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace Engine
