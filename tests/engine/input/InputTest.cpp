/*
 * Feeds hand-built SDL events and injected input into the input module and checks what its
 * per-frame queries report. Events gather between calls to NewFrame, which turns them into the
 * pressed, released and held states of that frame. The input state is global, so it is reset
 * around each test. Keyboard, controller, mouse and touch end up behind the same key and pointer
 * queries.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace Engine;
using Input::Key;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
    // Passes the event straight to the handler, so no window or SDL event queue is involved.
    static void KeyEvent(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.repeat = repeat;
        Input::detail::HandleEvent(&e);
    }
    static void Button(Uint8 b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = b;
        Input::detail::HandleEvent(&e);
    }
};

TEST_F(InputTest, HeldPressedAndReleasedPerFrame) {
    KeyEvent(SDL_SCANCODE_SPACE, true);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::anyKeyDown());
    KeyEvent(SDL_SCANCODE_SPACE, true, true);  // key repeat is not a new press
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    KeyEvent(SDL_SCANCODE_SPACE, false);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // A frame without events clears the release edge, so GetKeyUp holds for a single frame.
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, PressAndReleaseInsideOneFrameBothCount) {
    // Both events arrive before NewFrame, so the final state alone would hide the tap. Down and up
    // edges must be kept apart from the held state, which ends as false.
    for (Key k : {Key::UpArrow, Key::Escape, Key::Z, Key::X}) {
        Input::InjectKey(k, true);
        Input::InjectKey(k, false);
    }
    Input::InjectPointer(true, {10, 20});
    Input::InjectPointer(false, {12, 22});
    Input::NewFrame();
    for (Key k : {Key::UpArrow, Key::Escape, Key::Z, Key::X}) {
        EXPECT_TRUE(Input::GetKeyDown(k));
        EXPECT_TRUE(Input::GetKeyUp(k));
        EXPECT_FALSE(Input::GetKey(k));
    }
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The position comes from the release, the later of the two events.
    EXPECT_EQ(Input::pointerPosition(), (Vec2{12, 22}));
}

// A mouse has no position until an event gives one: the interface hovers nothing before it.
TEST_F(InputTest, PointerIsKnownOnlyOnceAnEventPlacesIt) {
    Input::NewFrame();
    EXPECT_FALSE(Input::pointerKnown());
    // A wheel event carries scrolling but no place here, so it must not make the pointer known.
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = 1;
    Input::detail::HandleEvent(&wheel);
    Input::NewFrame();
    EXPECT_FALSE(Input::pointerKnown());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 5;
    move.motion.y = 7;
    Input::detail::HandleEvent(&move);
    Input::NewFrame();
    EXPECT_TRUE(Input::pointerKnown());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{5, 7}));
    Input::Reset();
    EXPECT_FALSE(Input::pointerKnown());
    // An injected move counts at once, with no NewFrame in between.
    Input::InjectPointerMove({1, 2});
    EXPECT_TRUE(Input::pointerKnown());
}

TEST_F(InputTest, ControllerButtonsMapToTheActionKeys) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::UpArrow));
    // A keyboard release does not end the controller's hold of the same key.
    KeyEvent(SDL_SCANCODE_SPACE, true);
    KeyEvent(SDL_SCANCODE_SPACE, false);
    // The key has two holders, keyboard and controller. It stays held until the last of them lets
    // go, which is the button release below.
    Input::NewFrame();
    EXPECT_TRUE(Input::GetKey(Key::Space));
    Button(SDL_CONTROLLER_BUTTON_A, false);
    Input::NewFrame();
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, FirstTouchIsThePrimaryPointer) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 4;
    // SDL gives touch positions as fractions of the window, so 0.5 is the middle.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    Input::detail::HandleEvent(&e);
    e.tfinger.fingerId = 9;  // a second finger is ignored
    Input::detail::HandleEvent(&e);
    // The event still carries finger 9, so this release must not end the press made by finger 4.
    e.type = SDL_FINGERUP;
    Input::detail::HandleEvent(&e);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::pointerIsTouch());
    // The type is still SDL_FINGERUP; with the first finger's id it now releases the pointer.
    e.tfinger.fingerId = 4;
    Input::detail::HandleEvent(&e);
    Input::NewFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::KeyFromName("UpArrow"), Key::UpArrow);
    // A lower-case letter is accepted as a key name, and a name that matches no key gives Unknown
    // instead of failing.
    EXPECT_EQ(Input::KeyFromName("z"), Key::Z);
    EXPECT_EQ(Input::KeyFromName("Banana"), Key::Unknown);
}

}  // namespace
