#include "game/maingame/character/CharacterInput.h"

#include "engine/core/Time.h"
#include "game/config/EventsConfig.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CharacterInput)

namespace {
struct Script {
    bool held = false;
    uint64_t presses = 0, releases = 0;
};
Script& script() {
    static Script s;
    return s;
}
}  // namespace

void CharacterInput::ScriptPress() {
    script().held = true;
    ++script().presses;
}
void CharacterInput::ScriptRelease() {
    script().held = false;
    ++script().releases;
}
void CharacterInput::ScriptReset() { script() = Script{}; }
bool CharacterInput::ScriptHeld() { return script().held; }

void CharacterInput::Awake() {
    // Edges scripted before this input existed are not its own.
    seenPress_ = script().presses;
    seenRelease_ = script().releases;
    startJumpInputTime = -100000;
}

void CharacterInput::Start() {
    lockHandler_ = Config::EventsConfig::AddLockClickEvent([this](bool l) { LockClickEvent(l); });
}

void CharacterInput::OnDestroy() { Config::EventsConfig::RemoveLockClickEvent(lockHandler_); }

void CharacterInput::Update() {
    if (!_lock) InputKey();
}

void CharacterInput::InputKey() {
    holdingJumpKey = HoldingInput();
    bool pressed = PressInput(), released = ReleaseInput();
    seenPress_ = script().presses;
    seenRelease_ = script().releases;
    if (pressed) {
        pressJumpKey = true;
        if (PressKeyEvent.HasHandlers()) PressKeyEvent.Invoke(true);
        startJumpInputTime = Engine::Time::time();
    }
    if (released) {
        pressJumpKey = false;
        if (PressKeyEvent.HasHandlers()) PressKeyEvent.Invoke(false);
    }
}

bool CharacterInput::HoldingInput() const {
    namespace Input = Engine::Input;
    return Input::GetKey(input_1) || Input::GetKey(input_2) || Input::GetMouseButton(0) ||
           script().held;
}

bool CharacterInput::PressInput() const {
    namespace Input = Engine::Input;
    return Input::GetKeyDown(input_1) || Input::GetKeyDown(input_2) ||
           Input::GetMouseButtonDown(0) || script().presses != seenPress_;
}

bool CharacterInput::ReleaseInput() const {
    namespace Input = Engine::Input;
    return Input::GetKeyUp(input_1) || Input::GetKeyUp(input_2) || Input::GetMouseButtonUp(0) ||
           script().releases != seenRelease_;
}

bool CharacterInput::JumpInputOnTime() const {
    return Engine::Time::time() - startJumpInputTime < kPressBuffer;
}

void CharacterInput::ResetJumpInputTime() { startJumpInputTime = -100000; }

void CharacterInput::LockClickEvent(bool lock) { _lock = lock; }

}  // namespace Bontu::MainGame
