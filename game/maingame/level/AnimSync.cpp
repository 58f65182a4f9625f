/*
 * Finds a reference animator by its scene name, unless one is assigned, and restarts the own
 * animator at the reference's time on each enable.
 */
#include "game/maingame/level/AnimSync.h"

#include "engine/core/World.h"

BR_REGISTER_COMPONENT(AnimSync)

const char* AnimSync::NameOf(WAVE w) {
    static const char* const names[] = {"AnimWave",    "AnimWave_01",    "AnimWave_02",
                                        "AnimLoading", "AnimLoading_01", "AnimSquare",
                                        "Fire_03",     "Fire_01",        "Fire_02"};
    int i = static_cast<int>(w);
    return i >= 0 && i < 9 ? names[i] : "";
}

void AnimSync::OnEnable() {
    // The scene is searched once: the objects of a level are enabled again and again as
    // they come and go.
    if (!animsync && !searched_) {
        // Set before the search, so a reference that is not found is not looked for again.
        searched_ = true;
        const char* name = NameOf(wave);
        if (*name)
            if (auto* ref = Engine::World::Get().Find(name))
                animsync = ref->GetComponent<Engine::Animator>();
    }
    if (!anim) anim = GetComponent<Engine::Animator>();
    auto* reference = animsync.get();
    auto* own = anim.get();
    // An object that is its own reference is left alone, since there is nothing to match.
    if (!reference || !own || reference == own) return;
    auto state = reference->GetCurrentStateInfo(0);
    auto mine = own->GetCurrentStateInfo(0);
    // Without a named current state there is nothing to restart.
    if (mine.name.empty()) return;
    own->Play(mine.name, 0, state.normalizedTime);
}
