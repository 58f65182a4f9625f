#include "engine/platform/Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Browser.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace Engine::Platform {

namespace {

struct State {
    bool initialised = false;
    bool headless = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* target = nullptr;  // headless drawing target, made when first drawn
    SDL_Surface* shot = nullptr;    // a window's screenshots are read back into it
    Uint64 lastCounter = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool quitRequested = false;
    bool vsync = false;          // asked for: frames wait for the display's refresh
    bool displayHolds = false;   // the renderer's own vsync holds the present
    WindowPlace windowed;        // kept while fullscreen, for the next start
    double interval = 1.0 / 60;  // of the window's display
    Uint64 nextPresent = 0;      // performance counter the next frame is due at
};

State& S() {
    static State s;
    return s;
}

void SetError(std::string* error, const std::string& what) {
    if (error) *error = what;
    Log::Error(what);
}

void UpdateSize() {
    auto& s = S();
    if (s.renderer && !s.headless) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(s.renderer, &w, &h) == 0 && w > 0 && h > 0) {
            s.width = w;
            s.height = h;
        }
    }
    Draw::detail::SetRenderer(s.renderer,
                              {static_cast<float>(s.width), static_cast<float>(s.height)});
}

// Clears the target to black and draws the frame's submissions onto it.
void DrawFrame(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderClear(renderer);
    Draw::detail::Render();
}

// The renderer frames are drawn with. The headless target is made when a frame is
// first drawn: most headless runs draw none, and its pixels cost time and memory.
SDL_Renderer* Target(std::string* error = nullptr) {
    auto& s = S();
    if (s.renderer || !s.headless || !s.initialised) return s.renderer;
    s.target = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
    s.renderer = s.target ? SDL_CreateSoftwareRenderer(s.target) : nullptr;
    if (!s.renderer) {
        SetError(error, std::string("cannot create the headless renderer: ") + SDL_GetError());
        if (s.target) SDL_FreeSurface(s.target);
        s.target = nullptr;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    UpdateSize();
    return s.renderer;
}

// True when a window of this place shows at least partly on a connected display.
bool OnSomeDisplay(int x, int y, int w, int h) {
    SDL_Rect window{x, y, w, h}, bounds, overlap;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i)
        if (SDL_GetDisplayBounds(i, &bounds) == 0 &&
            SDL_IntersectRect(&window, &bounds, &overlap) && overlap.w >= 64 && overlap.h >= 64)
            return true;
    return false;
}

void RememberWindowed() {
    auto& s = S();
    if (!s.window || (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN)) return;
    SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
    SDL_GetWindowSize(s.window, &s.windowed.width, &s.windowed.height);
}

void MeasureDisplay() {
    auto& s = S();
    SDL_DisplayMode mode;
    int display = s.window ? SDL_GetWindowDisplayIndex(s.window) : -1;
    bool known =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 20;
    s.interval = known ? 1.0 / mode.refresh_rate : 1.0 / 60;
}

#ifndef __EMSCRIPTEN__
// Holds the frame until its time, one display interval after the previous one, with a
// sleep for most of the wait and then a short spin, as the system's sleep is only good
// to about a millisecond. Called before the present: where vsync works the present
// then waits for the refresh that follows, so each frame still meets one refresh.
void Pace() {
    auto& s = S();
    const Uint64 freq = SDL_GetPerformanceFrequency();
    // Where the renderer's vsync holds the present, a little short of the interval: the
    // refresh then sets the exact time, even where the display's rate is rounded down.
    const double share = s.displayHolds ? 0.95 : 1.0;
    const Uint64 step = static_cast<Uint64>(share * s.interval * static_cast<double>(freq));
    Uint64 now = SDL_GetPerformanceCounter();
    // Late by a whole interval (a stall, or vsync holding frames back): start afresh.
    if (s.nextPresent == 0 || now > s.nextPresent + step) {
        s.nextPresent = now + step;
        return;
    }
    const Uint64 spin = freq / 500;  // 2 ms
    while (now + spin < s.nextPresent) {
        SDL_Delay(static_cast<Uint32>((s.nextPresent - now - spin) * 1000 / freq));
        now = SDL_GetPerformanceCounter();
    }
    while (now < s.nextPresent) now = SDL_GetPerformanceCounter();
    s.nextPresent += step;
}
#endif

void InstallSystems() {
    RenderSystem::Install();
    Input::Install();
}

}  // namespace

bool Init(const Options& o, std::string* error) {
    auto& s = S();
    if (s.initialised) Shutdown();
    s.headless = o.headless;
    s.fullscreen = o.fullscreen;
    s.quitRequested = false;
    s.width = std::max(1, o.width);
    s.height = std::max(1, o.height);
#ifdef __EMSCRIPTEN__
    // A page's game fills the page, whatever size the last window had.
    if (!o.headless) {
        s.width = std::max(1, EM_ASM_INT({ return window.innerWidth; }));
        s.height = std::max(1, EM_ASM_INT({ return window.innerHeight; }));
    }
#endif
    if (o.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // Events only; nothing is shown, so a missing display never matters.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            SetError(error, std::string("cannot start SDL events: ") + SDL_GetError());
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
            SetError(error, std::string("cannot open a window: video is unavailable (") +
                                SDL_GetError() +
                                "); run with --headless to play without a display");
            return false;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const bool place = o.placed && OnSomeDisplay(o.x, o.y, s.width, s.height);
        s.window = SDL_CreateWindow(o.title.c_str(), place ? o.x : SDL_WINDOWPOS_CENTERED,
                                    place ? o.y : SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        if (!s.window) {
            SetError(error, std::string("cannot create the window: ") + SDL_GetError() +
                                "; run with --headless to play without a display");
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
            return false;
        }
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        s.renderer = SDL_CreateRenderer(s.window, -1, rflags);
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        if (!s.renderer) {
            SetError(error,
                     std::string("cannot create a renderer for the window: ") + SDL_GetError());
            SDL_DestroyWindow(s.window);
            s.window = nullptr;
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
            return false;
        }
        // The software renderer only imitates vsync, to the millisecond: the present's
        // own pacing times those frames.
        SDL_RendererInfo info;
        s.vsync = o.vsync;
        const bool software =
            SDL_GetRendererInfo(s.renderer, &info) == 0 && std::string(info.name) == "software";
        if (o.vsync && software) SDL_RenderSetVSync(s.renderer, 0);
        s.displayHolds = o.vsync && !software && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        // Opened fullscreen, the windowed place is where the window would have opened.
        SDL_Rect desk{0, 0, s.width, s.height};
        SDL_GetDisplayBounds(0, &desk);
        s.windowed = {place ? o.x : desk.x + (desk.w - s.width) / 2,
                      place ? o.y : desk.y + (desk.h - s.height) / 2, s.width, s.height};
        RememberWindowed();
        MeasureDisplay();
        SDL_GameControllerEventState(SDL_ENABLE);
    }
    if (s.renderer) SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    s.initialised = true;
    UpdateSize();
    InstallSystems();
    s.lastCounter = 0;
    s.nextPresent = 0;
    return true;
}

bool IsInitialised() { return S().initialised; }
bool IsHeadless() { return S().headless; }

bool OpenURL(const std::string& url) {
    if (S().headless) {
        Log::Info("headless run: not opening " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

bool ShowErrorBox(const std::string& title, const std::string& message) {
    if (ShowOnPage(title, message)) return true;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    S().window) == 0;
}

Vec2 ScreenSize() { return {static_cast<float>(S().width), static_cast<float>(S().height)}; }

void RequestQuit() { S().quitRequested = true; }
bool QuitRequested() { return S().quitRequested; }

bool SetFullscreen(bool on) {
    auto& s = S();
    if (s.window &&
        SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
        return false;
    }
    // The new size arrives with the window's size-changed event.
    s.fullscreen = on;
    return true;
}

bool IsFullscreen() { return S().fullscreen; }

bool WindowedPlace(WindowPlace* out) {
    auto& s = S();
    if (!s.window) return false;
    RememberWindowed();
    *out = s.windowed;
    return true;
}

bool VsyncActive() { return S().vsync; }
double DisplayInterval() { return S().interval; }

#ifdef __EMSCRIPTEN__
// A page's game follows the page's size: a turned phone, a resized browser window.
void FollowPage() {
    auto& s = S();
    if (!s.window) return;
    int w = EM_ASM_INT({ return window.innerWidth; });
    int h = EM_ASM_INT({ return window.innerHeight; });
    int now = 0, nowH = 0;
    SDL_GetWindowSize(s.window, &now, &nowH);
    if (w > 0 && h > 0 && (w != now || h != nowH)) SDL_SetWindowSize(s.window, w, h);
}
#endif

bool PumpEvents() {
#ifdef __EMSCRIPTEN__
    FollowPage();
#endif
    bool keepRunning = !S().quitRequested;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        World::Get().SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        World::Get().SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        World::Get().SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        World::Get().SendApplicationPause(false);
                        break;
#ifdef __EMSCRIPTEN__
                    // A page hidden (another tab, another app on a phone) is one put away.
                    case SDL_WINDOWEVENT_HIDDEN:
                        World::Get().SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        World::Get().SendApplicationPause(false);
                        break;
#endif
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateSize();
                        RememberWindowed();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        RememberWindowed();
                        break;
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        MeasureDisplay();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                World::Get().SendApplicationPause(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                World::Get().SendApplicationPause(false);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                SDL_GameControllerOpen(e.cdevice.which);
                break;
            default:
                Input::detail::HandleEvent(&e);
                break;
        }
    }
    return keepRunning;
}

void Present() {
    auto& s = S();
    SDL_Renderer* renderer = Target();
    if (!renderer) return;
    DrawFrame(renderer);
    if (s.headless) return;
#ifndef __EMSCRIPTEN__
    // (A page's frames come with the browser's refresh, already paced.)
    Pace();
#endif
    SDL_RenderPresent(renderer);
}

bool Screenshot(const std::string& file, std::string* error) {
    auto& s = S();
    if (!s.initialised) {
        SetError(error, "screenshot " + file + ": no drawing target (the platform is not started)");
        return false;
    }
    SDL_Renderer* renderer = Target(error);
    if (!renderer) return false;
    DrawFrame(renderer);
    // Headless, the target holds the frame itself; a window's frame is read back into
    // one buffer kept for every screenshot of that size.
    SDL_Surface* shot = s.target;
    if (!shot) {
        if (s.shot && (s.shot->w != s.width || s.shot->h != s.height)) {
            SDL_FreeSurface(s.shot);
            s.shot = nullptr;
        }
        if (!s.shot)
            s.shot =
                SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
        shot = s.shot;
        if (!shot) {
            SetError(error, "screenshot " + file + ": " + SDL_GetError());
            return false;
        }
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                 shot->pitch) != 0) {
            SetError(error, "screenshot " + file + ": the frame cannot be read (" +
                                std::string(SDL_GetError()) + ")");
            return false;
        }
    }
    // The frame is opaque; the target's alpha is not part of the picture.
    auto* px = static_cast<unsigned char*>(shot->pixels);
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) px[y * shot->pitch + x * 4 + 3] = 255;
    // Closed here so that a write failing only when the file is flushed is seen.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "wb");
    bool ok = rw && IMG_SavePNG_RW(shot, rw, 0) == 0;
    if (rw && SDL_RWclose(rw) != 0) ok = false;
    if (!ok) SetError(error, "screenshot " + file + ": cannot be written (" + SDL_GetError() + ")");
    return ok;
}

#ifdef __EMSCRIPTEN__
namespace {
struct Frames {
    std::function<bool()> frame;
    std::function<void()> finished;
};
Frames& LoopFrames() {
    static Frames f;
    return f;
}
void BrowserFrame() {
    auto& f = LoopFrames();
    if (f.frame()) return;
    emscripten_cancel_main_loop();
    auto finished = std::move(f.finished);
    f = {};
    finished();
}
}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
    LoopFrames() = {std::move(frame), std::move(finished)};
    // Returns now; the page calls BrowserFrame at each of its refreshes.
    emscripten_set_main_loop(BrowserFrame, 0, 0);
}
#else
void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}
#endif

double FrameSeconds() {
    auto& s = S();
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = s.lastCounter ? static_cast<double>(now - s.lastCounter) /
                                    static_cast<double>(SDL_GetPerformanceFrequency())
                              : 0.0;
    s.lastCounter = now;
    return dt;
}

void Shutdown() {
    auto& s = S();
    if (!s.initialised) return;
    Draw::detail::ReleaseDeviceTextures();
    Draw::detail::SetRenderer(nullptr, {static_cast<float>(s.width), static_cast<float>(s.height)});
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.target) SDL_FreeSurface(s.target);
    if (s.shot) SDL_FreeSurface(s.shot);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.target = nullptr;
    s.shot = nullptr;
    s.window = nullptr;
    SDL_QuitSubSystem(s.headless ? SDL_INIT_EVENTS
                                 : (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER));
    s.initialised = false;
}

}  // namespace Engine::Platform
