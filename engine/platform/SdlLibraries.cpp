// SDL_mixer, SDL_image and SDL_ttf are opened the first time one of their calls is
// made, not by the dynamic loader at start: together they bring in some sixty
// libraries (codecs, image formats, font shaping) that a headless start never uses.
// Each function below stands in for the library's own under the same name and
// forwards to it.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Engine::Platform::detail {

namespace {

// A library opened on first use. Nothing in it is torn down at exit, so a call made
// while static objects are destroyed still finds it.
class Library {
public:
    // Only stores the name. Being constexpr and cheap, it opens nothing until Symbol or Open is
    // called.
    explicit constexpr Library(const char* soname) : soname_(soname) {}
    // Never returns null, so callers use the result unchecked: a library that cannot be opened and
    // a function it lacks both end the program here, with the reason on stderr.
    void* Symbol(const char* name) {
        Open();
        // After a failed open dlsym is skipped, so dlerror() below still holds dlopen's own
        // reason.
        void* symbol = handle_ ? dlsym(handle_, name) : nullptr;
        if (!symbol) {
            // The same end as a library missing at start: nothing can go on without it.
            std::fprintf(stderr, "cannot load %s from %s: %s\n", name, soname_, dlerror());
            std::abort();
        }
        return symbol;
    }
    void Open() {
        // Threads making the first call together wait for a single dlopen. A failed open is not
        // tried again. RTLD_NOW brings out unresolved symbols here and not in the middle of a
        // later call, and RTLD_LOCAL keeps the library's names, which equal those defined below,
        // out of the program's global lookup.
        std::call_once(opened_, [this] { handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL); });
    }

private:
    // The pointer is kept, not the text, so it must outlive the object; the callers below pass
    // literals.
    const char* soname_;
    std::once_flag opened_;
    // Never closed, as the function pointers cached by the forwarders point into the library.
    void* handle_ = nullptr;
};

// A local static is ready whenever it is first asked for, even from another static's initialiser.
// Each library has its own, so drawing text does not load the audio codecs.
Library& Mixer() {
    static Library library("libSDL2_mixer-2.0.so.0");
    return library;
}
Library& Image() {
    static Library library("libSDL2_image-2.0.so.0");
    return library;
}
Library& Ttf() {
    static Library library("libSDL2_ttf-2.0.so.0");
    return library;
}

}  // namespace

// F is the pointer type taken from the header's declaration, so a forwarder calls with exactly the
// library's signature. POSIX allows the conversion from dlsym's void* to a function pointer.
template <class F>
F Resolve(Library& library, const char* name) {
    return reinterpret_cast<F>(library.Symbol(name));
}

}  // namespace Engine::Platform::detail

using Engine::Platform::detail::Image;
using Engine::Platform::detail::Mixer;
using Engine::Platform::detail::Ttf;

// Looks the library's own function up once.
#define FORWARD(library, name) \
    static auto* fn = Engine::Platform::detail::Resolve<decltype(&name)>(library(), #name)

extern "C" {

// SDL_mixer
int Mix_AllocateChannels(int numchans) {
    // `fn` is set on the first call, under the language's guard for local statics, and reused
    // after that. The lookup goes through the library's handle, so it finds the library's function
    // and not this one of the same name; otherwise the call would recurse. All the functions below
    // follow this pattern and pass arguments and results on unchanged.
    FORWARD(Mixer, Mix_AllocateChannels);
    return fn(numchans);
}
void Mix_FreeChunk(Mix_Chunk* chunk) {
    FORWARD(Mixer, Mix_FreeChunk);
    fn(chunk);
}
void Mix_FreeMusic(Mix_Music* music) {
    FORWARD(Mixer, Mix_FreeMusic);
    fn(music);
}
Mix_Chunk* Mix_GetChunk(int channel) {
    FORWARD(Mixer, Mix_GetChunk);
    return fn(channel);
}
int Mix_HaltChannel(int channel) {
    FORWARD(Mixer, Mix_HaltChannel);
    return fn(channel);
}
int Mix_HaltMusic(void) {
    FORWARD(Mixer, Mix_HaltMusic);
    return fn();
}
int Mix_Init(int flags) {
    FORWARD(Mixer, Mix_Init);
    return fn(flags);
}
// `freesrc` goes through as given, so whether the library closes `src` is still the caller's
// choice.
Mix_Music* Mix_LoadMUS_RW(SDL_RWops* src, int freesrc) {
    FORWARD(Mixer, Mix_LoadMUS_RW);
    return fn(src, freesrc);
}
Mix_Chunk* Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    FORWARD(Mixer, Mix_LoadWAV_RW);
    return fn(src, freesrc);
}
// If the installed library lacks a function such as this one, the program ends at the first call
// to it, not at start; the other forwarders keep working.
double Mix_MusicDuration(Mix_Music* music) {
    FORWARD(Mixer, Mix_MusicDuration);
    return fn(music);
}
int Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    FORWARD(Mixer, Mix_OpenAudio);
    return fn(frequency, format, channels, chunksize);
}
void Mix_Pause(int channel) {
    FORWARD(Mixer, Mix_Pause);
    fn(channel);
}
int Mix_OpenAudioDevice(int frequency, Uint16 format, int channels, int chunksize,
                        const char* device, int allowed_changes) {
    FORWARD(Mixer, Mix_OpenAudioDevice);
    return fn(frequency, format, channels, chunksize, device, allowed_changes);
}
double Mix_GetMusicPosition(Mix_Music* music) {
    FORWARD(Mixer, Mix_GetMusicPosition);
    return fn(music);
}
int Mix_SetMusicPosition(double position) {
    FORWARD(Mixer, Mix_SetMusicPosition);
    return fn(position);
}
// The library keeps `mix_func` and calls it directly, not through a forwarder, so the callback and
// `arg` must stay valid until replaced. A null callback is passed on too.
void Mix_SetPostMix(void (*mix_func)(void* udata, Uint8* stream, int len), void* arg) {
    FORWARD(Mixer, Mix_SetPostMix);
    fn(mix_func, arg);
}
// Both callbacks are handed over as they are; the library calls them itself, with `arg`.
int Mix_RegisterEffect(int chan, Mix_EffectFunc_t f, Mix_EffectDone_t d, void* arg) {
    FORWARD(Mixer, Mix_RegisterEffect);
    return fn(chan, f, d, arg);
}
void Mix_PauseMusic(void) {
    FORWARD(Mixer, Mix_PauseMusic);
    fn();
}
int Mix_Paused(int channel) {
    FORWARD(Mixer, Mix_Paused);
    return fn(channel);
}
int Mix_PausedMusic(void) {
    FORWARD(Mixer, Mix_PausedMusic);
    return fn();
}
int Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    FORWARD(Mixer, Mix_PlayChannel);
    return fn(channel, chunk, loops);
}
int Mix_PlayChannelTimed(int channel, Mix_Chunk* chunk, int loops, int ticks) {
    FORWARD(Mixer, Mix_PlayChannelTimed);
    return fn(channel, chunk, loops, ticks);
}
int Mix_PlayMusic(Mix_Music* music, int loops) {
    FORWARD(Mixer, Mix_PlayMusic);
    return fn(music, loops);
}
int Mix_Playing(int channel) {
    FORWARD(Mixer, Mix_Playing);
    return fn(channel);
}
int Mix_PlayingMusic(void) {
    FORWARD(Mixer, Mix_PlayingMusic);
    return fn();
}
void Mix_Resume(int channel) {
    FORWARD(Mixer, Mix_Resume);
    fn(channel);
}
void Mix_ResumeMusic(void) {
    FORWARD(Mixer, Mix_ResumeMusic);
    fn();
}
int Mix_Volume(int channel, int volume) {
    FORWARD(Mixer, Mix_Volume);
    return fn(channel, volume);
}
int Mix_VolumeMusic(int volume) {
    FORWARD(Mixer, Mix_VolumeMusic);
    return fn(volume);
}
// Shutting down is forwarded like any other call: if nothing used the mixer before, this opens the
// library just to close its audio.
void Mix_CloseAudio(void) {
    FORWARD(Mixer, Mix_CloseAudio);
    fn();
}
void Mix_Quit(void) {
    FORWARD(Mixer, Mix_Quit);
    fn();
}
// The three out pointers reach the library untouched, so it alone decides what is written through
// them.
int Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    FORWARD(Mixer, Mix_QuerySpec);
    return fn(frequency, format, channels);
}

// SDL_image
int IMG_Init(int flags) {
    // The first IMG_ call, whichever it is, opens SDL_image; calling this one first is not needed
    // for the loading itself.
    FORWARD(Image, IMG_Init);
    return fn(flags);
}
SDL_Surface* IMG_Load(const char* file) {
    FORWARD(Image, IMG_Load);
    return fn(file);
}
SDL_Surface* IMG_LoadPNG_RW(SDL_RWops* src) {
    FORWARD(Image, IMG_LoadPNG_RW);
    return fn(src);
}
int IMG_SavePNG(SDL_Surface* surface, const char* file) {
    FORWARD(Image, IMG_SavePNG);
    return fn(surface, file);
}
int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    FORWARD(Image, IMG_SavePNG_RW);
    return fn(surface, dst, freedst);
}
// Opens SDL_image if no earlier call did, so a run that never touched images stays lighter without
// it.
void IMG_Quit(void) {
    FORWARD(Image, IMG_Quit);
    fn();
}

// SDL_ttf
void TTF_CloseFont(TTF_Font* font) {
    FORWARD(Ttf, TTF_CloseFont);
    fn(font);
}
int TTF_FontHeight(const TTF_Font* font) {
    FORWARD(Ttf, TTF_FontHeight);
    return fn(font);
}
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    FORWARD(Ttf, TTF_GlyphIsProvided32);
    return fn(font, ch);
}
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy,
                       int* advance) {
    FORWARD(Ttf, TTF_GlyphMetrics32);
    return fn(font, ch, minx, maxx, miny, maxy, advance);
}
int TTF_Init(void) {
    FORWARD(Ttf, TTF_Init);
    return fn();
}
TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    FORWARD(Ttf, TTF_OpenFontRW);
    return fn(src, freesrc, ptsize);
}
// SDL_Color travels by value, which works only because `fn` has the exact declared type.
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg) {
    FORWARD(Ttf, TTF_RenderGlyph32_Blended);
    return fn(font, ch, fg);
}
// Even this question loads SDL_ttf when it is the first TTF_ call, so it is no cheap test for a
// headless start.
int TTF_WasInit(void) {
    FORWARD(Ttf, TTF_WasInit);
    return fn();
}
// The library stays mapped after this, so a later TTF_Init goes through the same pointers.
void TTF_Quit(void) {
    FORWARD(Ttf, TTF_Quit);
    fn();
}
int TTF_GetFontKerningSizeGlyphs32(TTF_Font* font, Uint32 previous_ch, Uint32 ch) {
    FORWARD(Ttf, TTF_GetFontKerningSizeGlyphs32);
    return fn(font, previous_ch, ch);
}

}  // extern "C"

#undef FORWARD
