#pragma once
// Persistent managers keep the first instance for the whole run: a later copy (the next
// scene's own) destroys its scene object at once.
#include <type_traits>

#include "engine/core/World.h"

namespace Bontu::Utilities {

// Registers self in holder (a pointer or a weak reference) and keeps it across scene
// loads; false when another instance is already held, in which case self is going.
template <class T, class Holder>
bool KeepFirstInstance(T* self, Holder& holder) {
    T* held;
    if constexpr (std::is_pointer_v<Holder>)
        held = holder;
    else
        held = holder.get();
    if (held && held != self) {
        Engine::Destroy(self->gameObject());
        return false;
    }
    holder = self;
    Engine::World::Get().DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace Bontu::Utilities
