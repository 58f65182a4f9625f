#pragma once
// Keys and the primary pointer, seen two ways. The frame view: events since the last
// frame are folded in when a frame begins, so a key pressed and released between two
// frames reads as pressed and as released in that frame. The fixed-step view: every
// event carries the game time it happened at and is seen by the first fixed step at
// or after that time, whatever the frame length (play that must not depend on the
// frame rate reads this one). A game controller's main button reads as Space, its
// d-pad as the arrow keys and its start button as Escape. Pointer positions are
// screen pixels from the top left, y down.
#include <string>

#include "engine/core/Math.h"

union SDL_Event;

namespace Engine::Input {

enum class Key {
    Unknown = 0,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

bool GetKey(Key k);      // held
bool GetKeyDown(Key k);  // pressed this frame
bool GetKeyUp(Key k);    // released this frame
bool anyKeyDown();       // a key or the pointer pressed this frame

// The primary pointer: the left mouse button or the first touch. Button 0 only.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 pointerPosition();
bool pointerIsTouch();
// Whether any pointer event has placed the pointer yet (a mouse never moved over the window,
// as in a headless run, has no position).
bool pointerKnown();
// Scroll wheel this frame (positive away from the player).
float scrollDelta();
// Something drawn over everything (a full-screen ad) took this frame's presses and
// releases: the rest of the frame sees none.
void ConsumeFrame();

// The fixed-step view as of the current fixed step: held, pressed since the last
// step, released since the last step, and the game time of the last press seen.
bool StepKey(Key k);
bool StepKeyDown(Key k);
bool StepKeyUp(Key k);
double StepKeyDownTime(Key k);
bool StepMouseButton(int button);
bool StepMouseButtonDown(int button);
bool StepMouseButtonUp(int button);
double StepMouseButtonDownTime(int button);

// Scripted input (headless runs, tests): takes effect at the next frame start, and for
// the fixed steps at the time the frame began.
void InjectKey(Key k, bool down);
// The same at a given game time (scripted input and replays): the frame view sees it
// at the next frame start, the fixed-step view at the first fixed step at or after
// gameTime.
void InjectKeyAt(Key k, bool down, double gameTime);
void InjectPointer(bool down, Vec2 position);
void InjectPointerMove(Vec2 position);
void InjectScroll(float delta);

// Folds pending events into this frame's state (the input system calls it as the
// frame begins).
void NewFrame();
// Folds the events due by the fixed step at fixedTime into the fixed-step view (the
// input system calls it as each fixed step begins).
void NewFixedStep(double fixedTime);
// Forgets every key and pointer state (between tests).
void Reset();
// Adds the input system to the World once.
void Install();

Key KeyFromName(const std::string& name);  // "Space", "UpArrow", "Z", "F11"; Unknown if none

namespace detail {
void HandleEvent(const SDL_Event* e);
}

}  // namespace Engine::Input
