#pragma once
// What the portals share: their two variants, the character a contact belongs to, and
// the cue every portal raises when it fires (play traces listen).
#include <string>

#include "game/config/Event.h"

namespace Engine {
class Collider2D;
}

namespace Bontu::MainGame {

class CharacterControlBase;

enum class PORTALMODE : int { IN = 0, OUT = 1 };

// The character whose collider `other` is (found on it or a parent), or null.
CharacterControlBase* PortalCharacter(Engine::Collider2D& other);

struct PortalSignal {
    // Raised with the portal's kind: gravity, size, mirror, dual, teleport or mode.
    static inline Config::Event<const std::string&> fired;
};

}  // namespace Bontu::MainGame
