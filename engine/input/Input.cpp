#include "engine/input/Input.h"

#include <SDL.h>

#include <array>

#include "engine/core/World.h"
#include "engine/render/Draw.h"

namespace Engine::Input {

namespace {

// Per button: the state after the last event, and whether a press or release came
// in since the last frame.
struct Button {
    bool held = false, pendingDown = false, pendingUp = false;
    bool down = false, up = false, heldNow = false;
    void Event(bool isDown) {
        if (isDown && !held) pendingDown = true;
        if (!isDown && held) pendingUp = true;
        held = isDown;
    }
    void Fold() {
        down = pendingDown;
        up = pendingUp;
        heldNow = held;
        pendingDown = pendingUp = false;
    }
};

struct State {
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    Button pointer;
    Vec2 position{}, pendingPosition{};
    bool touch = false;
    long long touchFinger = -1;
    float scroll = 0, pendingScroll = 0;
    // Controller buttons feed the same keys; remember which source holds them so a
    // keyboard release does not end a controller hold.
    std::array<int, static_cast<size_t>(Key::Count)> holders{};
};

State& St() {
    static State s;
    return s;
}

Button& KeyState(Key k) { return St().keys[static_cast<size_t>(k)]; }

void Source(Key k, bool down) {
    if (k == Key::Unknown || k == Key::Count) return;
    auto& n = St().holders[static_cast<size_t>(k)];
    n = down ? n + 1 : std::max(0, n - 1);
    KeyState(k).Event(n > 0);
}

Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        default:
            return Key::Unknown;
    }
}

Key FromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Space;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Escape;
        default:
            return Key::Unknown;
    }
}

class InputSystem : public System {
public:
    void BeginFrame() override { NewFrame(); }
    bool installed = false;
};

InputSystem& Sys() {
    static InputSystem s;
    return s;
}

}  // namespace

bool GetKey(Key k) { return k < Key::Count && KeyState(k).heldNow; }
bool GetKeyDown(Key k) { return k < Key::Count && KeyState(k).down; }
bool GetKeyUp(Key k) { return k < Key::Count && KeyState(k).up; }
bool anyKeyDown() {
    for (auto& b : St().keys)
        if (b.down) return true;
    return St().pointer.down;
}

bool GetMouseButton(int b) { return b == 0 && St().pointer.heldNow; }
bool GetMouseButtonDown(int b) { return b == 0 && St().pointer.down; }
bool GetMouseButtonUp(int b) { return b == 0 && St().pointer.up; }
Vec2 pointerPosition() { return St().position; }
bool pointerIsTouch() { return St().touch; }
float scrollDelta() { return St().scroll; }

void InjectKey(Key k, bool down) { Source(k, down); }
void InjectPointer(bool down, Vec2 p) {
    St().pendingPosition = p;
    St().pointer.Event(down);
}
void InjectPointerMove(Vec2 p) { St().pendingPosition = p; }
void InjectScroll(float d) { St().pendingScroll += d; }

void NewFrame() {
    auto& s = St();
    for (auto& b : s.keys) b.Fold();
    s.pointer.Fold();
    s.position = s.pendingPosition;
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
}

void Reset() {
    auto& s = St();
    s = State{};
}

void Install() {
    if (Sys().installed) return;
    Sys().installed = true;
    World::Get().AddSystem(&Sys(), FrameModule::Input);
}

Key KeyFromName(const std::string& name) {
    static const char* names[] = {"Unknown",     "UpArrow",     "DownArrow", "LeftArrow",
                                  "RightArrow",  "Space",       "Escape",    "Return",
                                  "Backspace",   "Tab",         "LeftShift", "RightShift",
                                  "LeftControl", "RightControl"};
    for (size_t i = 1; i < sizeof(names) / sizeof(names[0]); ++i)
        if (name == names[i]) return static_cast<Key>(i);
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'A'));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<Key>(static_cast<int>(Key::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (name[0] - '0'));
    return Key::Unknown;
}

namespace detail {

void HandleEvent(const SDL_Event* e) {
    auto& s = St();
    Vec2 size = Draw::ScreenSize();
    switch (e->type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e->key.repeat) break;
            Source(FromScancode(e->key.keysym.scancode), e->type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Source(FromControllerButton(e->cbutton.button), e->type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e->button.which == SDL_TOUCH_MOUSEID || e->button.button != SDL_BUTTON_LEFT) break;
            s.touch = false;
            InjectPointer(e->type == SDL_MOUSEBUTTONDOWN,
                          {static_cast<float>(e->button.x), static_cast<float>(e->button.y)});
            break;
        case SDL_MOUSEMOTION:
            if (e->motion.which == SDL_TOUCH_MOUSEID) break;
            s.pendingPosition = {static_cast<float>(e->motion.x), static_cast<float>(e->motion.y)};
            break;
        case SDL_MOUSEWHEEL:
            s.pendingScroll += e->wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
            if (s.touchFinger >= 0) break;
            s.touchFinger = static_cast<long long>(e->tfinger.fingerId);
            s.touch = true;
            InjectPointer(true, {e->tfinger.x * size.x, e->tfinger.y * size.y});
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e->tfinger.fingerId) == s.touchFinger)
                s.pendingPosition = {e->tfinger.x * size.x, e->tfinger.y * size.y};
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e->tfinger.fingerId) != s.touchFinger) break;
            s.touchFinger = -1;
            InjectPointer(false, {e->tfinger.x * size.x, e->tfinger.y * size.y});
            break;
        default:
            break;
    }
}

}  // namespace detail

}  // namespace Engine::Input
