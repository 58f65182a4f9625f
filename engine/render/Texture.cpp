// A texture's pixels and its renderer copy, PNG decoding, and the registry of live
// textures that lets every renderer copy be dropped when the renderer goes.
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {

namespace {

// Built on first use, so a texture created during static initialisation can already register
// itself.
std::unordered_set<const Texture*>& LiveTextures() {
    static std::unordered_set<const Texture*> set;
    return set;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), name_(std::move(name)) {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
    }
    LiveTextures().insert(this);
}

Texture::~Texture() {
    ReleaseDeviceCopy();
    if (surface_) SDL_FreeSurface(surface_);
    LiveTextures().erase(this);
}

// Clears the owner along with the copy, so the next Get uploads afresh. The set of live textures
// is left alone, which lets ReleaseDeviceTextures call this while iterating over it.
void Texture::ReleaseDeviceCopy() const {
    if (device_) SDL_DestroyTexture(device_);
    device_ = nullptr;
    owner_ = nullptr;
}

SDL_Texture* Texture::Get(SDL_Renderer* renderer) const {
    if (!renderer) return nullptr;
    // A copy belongs to the renderer that made it, so it is reused only for that one. Changed
    // pixels are written into the existing copy while the surface is still held; otherwise the
    // code below makes a new copy.
    if (device_ && owner_ == renderer) {
        if (!dirty_) return device_;
        if (surface_) {
            SDL_UpdateTexture(device_, nullptr, surface_->pixels, surface_->pitch);
            dirty_ = false;
            return device_;
        }
    }
    Decode();
    if (!surface_) return nullptr;
    ReleaseDeviceCopy();
    device_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (!device_) {
        Log::Error("texture " + name_ + ": " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(device_, SDL_BLENDMODE_BLEND);
    owner_ = renderer;
    dirty_ = false;
    // An image of the data folder lives on in the renderer's copy alone, and is decoded
    // again only if the renderer changes.
    if (!sourceFile_.empty()) {
        // Naming the file as pending again lets surface() or a later Get decode it once more, and
        // keeps isWhite false although no surface is held.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        pendingFile_ = sourceFile_;
    }
    return device_;
}

void Texture::Decode() const {
    if (pendingFile_.empty()) return;
    std::string file;
    // Emptying the pending name first means a file that fails to decode is not read and logged
    // again on each draw. The failed flag then keeps the texture from passing as the white one.
    file.swap(pendingFile_);
    surface_ = DecodePng(file);
    if (!surface_) {
        failed_ = true;
        return;
    }
    if (surface_->w != width_ || surface_->h != height_)
        Log::Warning("image " + file + ": its atlas gives another size");
    width_ = surface_->w;
    height_ = surface_->h;
}

std::shared_ptr<Texture> Texture::LoadPngWhenDrawn(const std::string& file, int width, int height) {
    if (!Resources::FileExists(file)) {
        Log::Error("image " + file + ": file not found");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(nullptr, file);
    // The size given here stands until Decode replaces it with the real one, so width and height
    // can be asked for without decoding.
    t->pendingFile_ = file;
    t->sourceFile_ = file;
    t->width_ = width;
    t->height_ = height;
    return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file) {
    SDL_Surface* rgba = DecodePng(file);
    if (!rgba) return nullptr;
    auto t = std::make_shared<Texture>(rgba, file);
    // With a source file set, the surface decoded here is freed after the first upload, just as
    // for a texture loaded when drawn.
    t->sourceFile_ = file;
    return t;
}

SDL_Surface* Texture::DecodePng(const std::string& file) {
    auto bytes = Resources::ReadFile(file);
    if (!bytes) {
        Log::Error("image " + file + ": file not found");
        return nullptr;
    }
    // The stream reads straight from the byte buffer without copying it, so the buffer has to
    // outlive the decoding. The caller owns the surface returned.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* raw = rw ? IMG_LoadPNG_RW(rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        Log::Error("image " + file + ": not a readable PNG (" + IMG_GetError() + ")");
        return nullptr;
    }
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) Log::Error("image " + file + ": " + SDL_GetError());
    return rgba;
}

std::shared_ptr<Texture> CreateTexture(int width, int height, const unsigned char* rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because the surface's pitch may be larger than width * 4; the input rows
    // are tightly packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<unsigned char*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                    static_cast<size_t>(width) * 4);
    return std::make_shared<Texture>(s, "generated");
}

namespace Draw::detail {

void ReleaseDeviceTextures() {
    for (auto* t : LiveTextures()) t->ReleaseDeviceCopy();
}

}  // namespace Draw::detail

}  // namespace Engine
