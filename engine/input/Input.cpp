#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Draw.h"

namespace Engine::Input {

namespace {

// Per button: the state after the last event, and whether a press or release came
// in since the last frame.
struct Button {
    bool held = false, pendingDown = false, pendingUp = false;
    bool down = false, up = false, heldNow = false;
    // True when the event changed the held state (an edge for the fixed steps).
    bool Event(bool isDown) {
        if (isDown && !held) pendingDown = true;
        if (!isDown && held) pendingUp = true;
        bool edge = isDown != held;
        held = isDown;
        return edge;
    }
    void Fold() {
        down = pendingDown;
        up = pendingUp;
        heldNow = held;
        pendingDown = pendingUp = false;
    }
};

// The fixed-step view of one button.
struct StepButton {
    bool held = false, down = false, up = false;
    double downTime = -100000;
};

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);
constexpr size_t kPointerSlot = kKeyCount;

// A press or release waiting for its fixed step. Real events know their time only as
// a place within the frame that brings them (frac, 0 at its start, 1 at its end);
// scripted ones know their game time. Pointer edges are placed just after the end of
// their frame: the interface sees the pointer in that frame's update first, so a touch
// on a button can lock the play input before any fixed step sees the touch.
struct Edge {
    size_t slot;
    bool down;
    bool timed;
    double time;
    float frac;
    uint32_t ms;
};

struct State {
    std::array<Button, static_cast<size_t>(Key::Count)> keys{};
    Button pointer;
    std::array<StepButton, kKeyCount + 1> steps{};
    std::vector<Edge> edges;   // in the order they happened
    size_t framed = 0;         // edges[0, framed) have a place in a frame
    bool placed = true;        // those edges have their game time
    double frameBase = 0;      // game time at the start of the frame being placed
    uint64_t lastFrameMs = 0;  // real time of the last frame start
    Vec2 position{}, pendingPosition{};
    bool pointerSeen = false;  // a pointer event has given a position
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

void AddEdge(size_t slot, bool down, uint32_t ms) {
    St().edges.push_back({slot, down, false, 0, 0, ms});
}

void Source(Key k, bool down, uint32_t ms = 0) {
    if (k == Key::Unknown || k == Key::Count) return;
    auto& n = St().holders[static_cast<size_t>(k)];
    n = down ? n + 1 : std::max(0, n - 1);
    if (KeyState(k).Event(n > 0)) AddEdge(static_cast<size_t>(k), n > 0, ms);
}

void MovePointer(Vec2 p) {
    St().pendingPosition = p;
    St().pointerSeen = true;
}

void PointerEvent(bool down, Vec2 p, uint32_t ms) {
    MovePointer(p);
    if (St().pointer.Event(down)) AddEdge(kPointerSlot, down, ms);
}

// Gives the edges of the frame that has just begun their game time, once its clock
// has advanced: a real key event at its place in the frame, an untimed scripted one at
// the frame's start, a pointer edge just after the frame's end.
void PlaceEdges() {
    auto& s = St();
    if (s.placed) return;
    s.placed = true;
    const auto& clk = Time::detail::clock();
    for (size_t i = 0; i < s.framed && i < s.edges.size(); ++i) {
        Edge& e = s.edges[i];
        if (e.timed) continue;
        e.timed = true;
        e.time = e.slot == kPointerSlot ? s.frameBase + clk.deltaTime + 1e-6
                                        : s.frameBase + static_cast<double>(e.frac) * clk.deltaTime;
    }
}

const StepButton& StepState(Key k) {
    static const StepButton none;
    return k < Key::Count ? St().steps[static_cast<size_t>(k)] : none;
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
    void BeginFixedStep() override { NewFixedStep(Time::detail::clock().fixedTime); }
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
bool pointerKnown() { return St().pointerSeen; }
float scrollDelta() { return St().scroll; }
void ConsumeFrame() {
    for (auto& b : St().keys) b.down = b.up = false;
    St().pointer.down = St().pointer.up = false;
    St().scroll = 0;
}

bool StepKey(Key k) { return StepState(k).held; }
bool StepKeyDown(Key k) { return StepState(k).down; }
bool StepKeyUp(Key k) { return StepState(k).up; }
double StepKeyDownTime(Key k) { return StepState(k).downTime; }
bool StepMouseButton(int b) { return b == 0 && St().steps[kPointerSlot].held; }
bool StepMouseButtonDown(int b) { return b == 0 && St().steps[kPointerSlot].down; }
bool StepMouseButtonUp(int b) { return b == 0 && St().steps[kPointerSlot].up; }
double StepMouseButtonDownTime(int b) {
    return b == 0 ? St().steps[kPointerSlot].downTime : -100000;
}

void InjectKey(Key k, bool down) { Source(k, down); }
void InjectKeyAt(Key k, bool down, double gameTime) {
    auto& s = St();
    size_t before = s.edges.size();
    Source(k, down);
    if (s.edges.size() == before) return;
    s.edges.back().timed = true;
    s.edges.back().time = gameTime;
}
void InjectPointer(bool down, Vec2 p) { PointerEvent(down, p, 0); }
void InjectPointerMove(Vec2 p) { MovePointer(p); }
void InjectScroll(float d) { St().pendingScroll += d; }

void NewFrame() {
    auto& s = St();
    PlaceEdges();
    // The edges that came since the last frame took place between its start and now.
    uint64_t nowMs = SDL_GetTicks64();
    uint64_t span = nowMs > s.lastFrameMs ? nowMs - s.lastFrameMs : 0;
    for (size_t i = s.framed; i < s.edges.size(); ++i) {
        Edge& e = s.edges[i];
        if (e.timed || e.ms == 0 || span == 0 || e.ms <= s.lastFrameMs) continue;
        e.frac = std::min(1.0f, static_cast<float>(static_cast<double>(e.ms - s.lastFrameMs) /
                                                   static_cast<double>(span)));
    }
    s.lastFrameMs = nowMs;
    s.framed = s.edges.size();
    s.placed = false;
    s.frameBase = Time::detail::clock().time;
    for (auto& b : s.keys) b.Fold();
    s.pointer.Fold();
    s.position = s.pendingPosition;
    s.scroll = s.pendingScroll;
    s.pendingScroll = 0;
}

void NewFixedStep(double fixedTime) {
    auto& s = St();
    PlaceEdges();
    for (auto& b : s.steps) b.down = b.up = false;
    // Edges keep their order; the first one not yet due, or whose frame has not yet
    // given it a time, ends the fold. Scripted edges with their time count at once,
    // even when they were given in the middle of a frame.
    size_t used = 0;
    while (used < s.edges.size()) {
        const Edge& e = s.edges[used];
        if (!e.timed || e.time > fixedTime + 1e-6) break;  // within a microsecond
        StepButton& b = s.steps[e.slot];
        if (e.down) {
            b.down = true;
            b.downTime = e.time;
        } else {
            b.up = true;
        }
        b.held = e.down;
        ++used;
    }
    s.edges.erase(s.edges.begin(), s.edges.begin() + static_cast<long>(used));
    s.framed = used >= s.framed ? 0 : s.framed - used;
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
    // "F1" to "F12".
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') return Key::Unknown;
            n = n * 10 + (name[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
    }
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
            Source(FromScancode(e->key.keysym.scancode), e->type == SDL_KEYDOWN, e->key.timestamp);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Source(FromControllerButton(e->cbutton.button), e->type == SDL_CONTROLLERBUTTONDOWN,
                   e->cbutton.timestamp);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e->button.which == SDL_TOUCH_MOUSEID || e->button.button != SDL_BUTTON_LEFT) break;
            s.touch = false;
            PointerEvent(e->type == SDL_MOUSEBUTTONDOWN,
                         {static_cast<float>(e->button.x), static_cast<float>(e->button.y)},
                         e->button.timestamp);
            break;
        case SDL_MOUSEMOTION:
            if (e->motion.which == SDL_TOUCH_MOUSEID) break;
            MovePointer({static_cast<float>(e->motion.x), static_cast<float>(e->motion.y)});
            break;
        case SDL_MOUSEWHEEL:
            s.pendingScroll += e->wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
            if (s.touchFinger >= 0) break;
            s.touchFinger = static_cast<long long>(e->tfinger.fingerId);
            s.touch = true;
            PointerEvent(true, {e->tfinger.x * size.x, e->tfinger.y * size.y},
                         e->tfinger.timestamp);
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(e->tfinger.fingerId) == s.touchFinger)
                MovePointer({e->tfinger.x * size.x, e->tfinger.y * size.y});
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(e->tfinger.fingerId) != s.touchFinger) break;
            s.touchFinger = -1;
            PointerEvent(false, {e->tfinger.x * size.x, e->tfinger.y * size.y},
                         e->tfinger.timestamp);
            break;
        default:
            break;
    }
}

}  // namespace detail

}  // namespace Engine::Input
