#pragma once
// What the body component of a flying mode keeps hold of: the ground sensor on its own
// object with its grounded event, and the game-over event, both let go when the body
// goes; and the transform it turns.
#include <functional>

#include "engine/core/Component.h"
#include "game/maingame/character/GroundCheckControl.h"

namespace Bontu::MainGame {

class ModeBodyLinks {
public:
    // Finds the sensor on `body`'s object and adds the two handlers.
    void Connect(Engine::Component& body, std::function<void(bool)> onGrounded,
                 std::function<void()> onGameover);
    void Disconnect();
    GroundCheckControl* sensor() const { return sensor_.get(); }

    // The character's visible body, or the body component's own transform without one.
    static Engine::Transform& Turning(const CharacterControlBase* character,
                                      const Engine::Component& body);

    // -1 while the character is drawn mirrored vertically (reversed gravity), else +1:
    // turns worked out on screen are mirrored by it into the body's own frame.
    static float Mirror(const CharacterControlBase* character);

private:
    Engine::Ref<GroundCheckControl> sensor_;
    int groundedHandler_ = 0, gameoverHandler_ = 0;
    bool connected_ = false;
};

}  // namespace Bontu::MainGame
