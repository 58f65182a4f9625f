/*
 * Merges two keys, mouse button 0 and scripted presses into one jump signal. The reading happens
 * at most once per fixed step, by whichever comes first, this component's FixedUpdate or a
 * character that calls ReadStep. Results are left in the key fields, the press event and a press
 * time that JumpInputOnTime tests.
 */
#include "game/maingame/character/CharacterInput.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/config/EventsConfig.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::CharacterInput)

namespace {
// Scripted input shared by the whole process. Presses are counted, not flagged, so several inputs
// can notice the same one by comparing with their own seen counts.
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
    // A time far in the past, so no press counts as recent at the start.
    startJumpInputTime = -100000;
}

void CharacterInput::Start() {
    lockHandler_ = Config::EventsConfig::AddLockClickEvent([this](bool l) { LockClickEvent(l); });
}

void CharacterInput::OnDestroy() { Config::EventsConfig::RemoveLockClickEvent(lockHandler_); }

void CharacterInput::FixedUpdate() { ReadStep(); }

void CharacterInput::ReadStep() {
    double now = Engine::Time::fixedTime();
    // Fixed time stands still within a step, so a second call returns here and cannot handle the
    // same press twice.
    if (now == readAt_) return;
    readAt_ = now;
    if (!_lock) InputKey();
}

void CharacterInput::InputKey() {
    namespace Input = Engine::Input;
    holdingJumpKey = HoldingInput();
    bool pressed = PressInput(), released = ReleaseInput();
    // Has to be worked out before seenPress_ catches up, as do PressInput and ReleaseInput above,
    // which compare with the same counts.
    bool scripted = script().presses != seenPress_;
    seenPress_ = script().presses;
    seenRelease_ = script().releases;
    auto press = [&] {
        pressJumpKey = true;
        if (PressKeyEvent.HasHandlers()) PressKeyEvent.Invoke(true);
        double at = std::max({Input::StepKeyDownTime(input_1), Input::StepKeyDownTime(input_2),
                              Input::StepMouseButtonDownTime(0)});
        // A scripted press has no device time and takes the current one. A real press keeps the
        // moment the key went down, so the buffer runs from there.
        startJumpInputTime = scripted || at < -1000 ? Engine::Time::time() : at;
    };
    auto release = [&] {
        pressJumpKey = false;
        if (PressKeyEvent.HasHandlers()) PressKeyEvent.Invoke(false);
    };
    // Both inside one step: a tap (press, then release) unless the input is held
    // again at its end (release, then press).
    if (pressed && released && holdingJumpKey) {
        release();
        press();
        return;
    }
    // A tap leaves pressJumpKey false after this step, but its press time remains, so
    // JumpInputOnTime can still report it within kPressBuffer.
    if (pressed) press();
    if (released) release();
}

bool CharacterInput::HoldingInput() const {
    namespace Input = Engine::Input;
    return Input::StepKey(input_1) || Input::StepKey(input_2) || Input::StepMouseButton(0) ||
           script().held;
}

bool CharacterInput::PressInput() const {
    namespace Input = Engine::Input;
    return Input::StepKeyDown(input_1) || Input::StepKeyDown(input_2) ||
           Input::StepMouseButtonDown(0) || script().presses != seenPress_;
}

bool CharacterInput::ReleaseInput() const {
    namespace Input = Engine::Input;
    return Input::StepKeyUp(input_1) || Input::StepKeyUp(input_2) || Input::StepMouseButtonUp(0) ||
           script().releases != seenRelease_;
}

bool CharacterInput::JumpInputOnTime() const {
    return Engine::Time::time() - startJumpInputTime < kPressBuffer;
}

void CharacterInput::ResetJumpInputTime() { startJumpInputTime = -100000; }

void CharacterInput::LockClickEvent(bool lock) { _lock = lock; }

}  // namespace Bontu::MainGame
