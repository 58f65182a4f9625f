#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace Engine {

// Reads the engine's input for the interface: the primary pointer, the wheel, and the
// arrows, Enter/Space and Escape (a controller's d-pad, main and start buttons read as
// those keys).
UIInputState ReadEngineUIInput() {
    using namespace Input;
    UIInputState s;
    s.isTouch = pointerIsTouch();
    s.held = GetMouseButton(0);
    s.pressed = GetMouseButtonDown(0);
    s.released = GetMouseButtonUp(0);
    s.hasPointer = (!s.isTouch && pointerKnown()) || s.held || s.pressed || s.released;
    s.pointer = pointerPosition();
    s.wheel = {0, scrollDelta()};
    s.up = GetKeyDown(Key::UpArrow);
    s.down = GetKeyDown(Key::DownArrow);
    s.left = GetKeyDown(Key::LeftArrow);
    s.right = GetKeyDown(Key::RightArrow);
    s.enter = GetKeyDown(Key::Return);
    s.submit = s.enter || GetKeyDown(Key::Space);
    s.cancel = GetKeyDown(Key::Escape);
    return s;
}

}  // namespace Engine
