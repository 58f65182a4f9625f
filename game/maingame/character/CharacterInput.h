#pragma once
// The character's single action input (Up Arrow, Space, the primary pointer or a
// scripted source), read once every fixed step from the input's fixed-step view, so a
// press acts on the first fixed step at or after it whatever the frame length, and
// offered held, pressed, as press/release events and as a 0.1-second press buffer
// counted in game time from the moment of the press.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/config/Event.h"

namespace Bontu::MainGame {

class CharacterInput : public Engine::Component {
public:
    Engine::Input::Key input_1 = Engine::Input::Key::UpArrow;
    Engine::Input::Key input_2 = Engine::Input::Key::Space;
    bool holdingJumpKey = false;
    bool pressJumpKey = false;

    BR_COMPONENT(CharacterInput, Engine::Component, input_1, input_2)

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Reads the input for the current fixed step once; the modes call it before they
    // act, so they see this step's input whatever the order of the components.
    void ReadStep();
    void InputKey();
    bool HoldingInput() const;
    bool PressInput() const;
    bool ReleaseInput() const;
    // A press counts for 0.1 seconds after it happened.
    bool JumpInputOnTime() const;
    void ResetJumpInputTime();
    void LockClickEvent(bool lock);

    int AddPressKeyEvent(Config::Event<bool>::Handler h) { return PressKeyEvent.Add(std::move(h)); }
    void RemovePressKeyEvent(int id) { PressKeyEvent.Remove(id); }

    // Scripted action input for replays, the solver and tests: a press or release
    // that every character input sees at its next read, like a key going down or up.
    static void ScriptPress();
    static void ScriptRelease();
    // Back to no scripted input (nothing held, no pending edges).
    static void ScriptReset();
    static bool ScriptHeld();

    static constexpr float kPressBuffer = 0.1f;

private:
    double startJumpInputTime = 0;
    bool _lock = false;
    Config::Event<bool> PressKeyEvent;
    int lockHandler_ = 0;
    uint64_t seenPress_ = 0, seenRelease_ = 0;
    double readAt_ = -1;  // the fixed time of the last read
};

}  // namespace Bontu::MainGame
