#pragma once
// The desktop side of the engine: the window or the headless offscreen target, the
// renderer, the event pump, frame timing and screenshots. The same frame is drawn
// in both cases, so screenshots of headless runs show what a player would see.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine::Platform {

struct Options {
    bool headless = false;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = false;
    // The window's top-left corner; centred when not placed or when the place is on
    // no connected display.
    bool placed = false;
    int x = 0, y = 0;
    std::string title = "Beatrunner";
};

// A window's windowed size and place, in the desktop's coordinates.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
};

// Opens the window (headless, the offscreen target is made when a frame is first
// drawn) and installs the render and input systems. On failure returns false with a clear message
// in *error; a failed window leaves nothing half open, and a headless Init still works.
bool Init(const Options& options, std::string* error = nullptr);
bool IsInitialised();
bool IsHeadless();
// Handles the window's events: input, focus and pause (sent to the World), resizes.
// False once the player closed the window.
bool PumpEvents();
// Asks the run to end: the next PumpEvents returns false, as if the window was closed.
void RequestQuit();
bool QuitRequested();
// Switches the window between fullscreen (the desktop's size) and windowed. Headless runs
// only remember the choice. False with nothing changed when the window cannot switch.
bool SetFullscreen(bool on);
bool IsFullscreen();
// The window's size and place out of fullscreen (as last seen windowed); false headless.
bool WindowedPlace(WindowPlace* out);
// Whether this run's frames wait for the display's refresh (by the renderer's vsync
// where it has one; the present paces them to the display interval in any case).
bool VsyncActive();
// Seconds between two refreshes of the window's display (1/60 when it says none).
double DisplayInterval();
// Draws the frame's submitted geometry and shows it. A window's frames are paced to
// the display interval, so they stay even where vsync is off or does not hold them.
void Present();
// Saves the frame submitted so far (call after World::Frame) as a PNG; false and a
// message when it cannot be written.
bool Screenshot(const std::string& file, std::string* error = nullptr);
// Shows an error in a window of its own (on top of the game's window when one is open),
// for faults the game cannot draw itself; false when no window can be shown.
bool ShowErrorBox(const std::string& title, const std::string& message);
// Opens a web address with the system's browser or store; headless runs only log it.
// False with nothing opened when the system cannot open it. Callers check the address.
bool OpenURL(const std::string& url);
// Runs frame() until it returns false, then finished(). Where the browser drives the
// frames (a page) this returns at once and the frames run from the page's refresh, so
// what they use must outlive the call.
void RunFrames(std::function<bool()> frame, std::function<void()> finished);
// Size of the drawing target in pixels.
Vec2 ScreenSize();
// Real seconds since the previous call (the first call returns 0).
double FrameSeconds();
void Shutdown();

}  // namespace Engine::Platform
