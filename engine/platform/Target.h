#pragma once
// What the build's target allows. A browser page has no worker threads (they would need
// cross-origin isolation, which many hosts do not give) and drives the frames itself; the
// settings writer, the audio fetch and the services worker then work on the main thread,
// between frames.
namespace Engine::Platform {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kWorkerThreads = true;
inline constexpr bool kBrowser = false;
#endif

}  // namespace Engine::Platform
