/*
 * Turns the bytes of an audio file into a clip that is either streamed or fully decoded. FromBytes
 * first makes sure a device is open, scans MPEG data for damage, then opens the file as music to
 * measure it. The length decides what the clip keeps: the music object with its compressed bytes,
 * or one decoded chunk. Failures return null with a message that starts with the source name.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Check.h"

namespace Engine {

AudioClip::AudioClip(Token) : backend_(std::make_unique<Backend>()) {}

AudioClip::~AudioClip() {
    // A source still playing this clip is halted by the mixer before the data goes.
    if (backend_->music) Mix_FreeMusic(backend_->music);
    // The backend, and with it the compressed bytes, is destroyed only after this body, so the
    // music is freed while its data still exists.
    if (backend_->chunk) Mix_FreeChunk(backend_->chunk);
}

size_t AudioClip::memoryBytes() const {
    return backend_->bytes.size() + (backend_->chunk ? backend_->chunk->alen : 0);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes,
                                                const std::string& source, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = source + ": " + why;
        return std::shared_ptr<AudioClip>();
    };
    if (bytes.empty()) return fail("empty file");
    auto& device = detail::AudioDevice::Get();
    if (!device.open()) return fail("no audio output available");
    auto scan = detail::ScanMp3(bytes.data(), bytes.size());
    if (scan.isMpeg && !scan.ok) return fail(scan.problem);

    // Loads can run on the fetch worker as well as the main thread; the lock is held until return,
    // covering both decoding passes.
    std::lock_guard lock(device.loaderMutex());
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) return fail(std::string("not a playable audio file (") + Mix_GetError() + ")");
    double length = scan.isMpeg ? scan.seconds : Mix_MusicDuration(music);
    if (length <= 0) {
        Mix_FreeMusic(music);
        return fail("no audio in file");
    }
    auto clip = std::make_shared<AudioClip>(Token{});
    clip->length_ = length;
    if (length > kStreamAbove) {
        // The decoder reads from `bytes`, which the clip keeps for as long as it lives.
        clip->backend_->music = music;
        // Moving the vector hands over its heap buffer without relocating it, so the pointer the
        // decoder holds stays valid.
        clip->backend_->bytes = std::move(bytes);
        clip->streamed_ = true;
        return clip;
    }
    // A clip of exactly 10 s or less lands here. The music object served only to measure it, and a
    // new reader starts again from the first byte.
    Mix_FreeMusic(music);
    rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk || chunk->alen == 0) {
        if (chunk) Mix_FreeChunk(chunk);
        return fail(std::string("audio cannot be decoded (") + Mix_GetError() + ")");
    }
    clip->backend_->chunk = chunk;
    return clip;
}

}  // namespace Engine
