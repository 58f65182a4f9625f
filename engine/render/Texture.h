#pragma once
// A texture's pixels and their copy on the renderer. Pixels made in memory stay
// there so the copy can be made again when the renderer changes; an image of the data
// folder is kept only as the renderer's copy and decoded again when needed.
#include <memory>
#include <string>

#include "engine/render/Draw.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace Engine {

class Texture {
public:
    // Takes ownership of an RGBA32 surface; nullptr makes the white texture.
    explicit Texture(SDL_Surface* surface, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool isWhite() const { return surface_ == nullptr && pendingFile_.empty() && !failed_; }
    SDL_Surface* surface() const {
        Decode();
        return surface_;
    }
    // The renderer's copy; nullptr for the white texture (plain vertex colours).
    SDL_Texture* Get(SDL_Renderer* renderer) const;
    // Whether Get would make a new copy for this renderer.
    bool NeedsUpload(SDL_Renderer* renderer) const {
        return !(device_ && owner_ == renderer) && (surface_ || !pendingFile_.empty());
    }
    // The pixels changed (glyph caches): the renderer's copy is refreshed on next use.
    void MarkDirty() { dirty_ = true; }
    void ReleaseDeviceCopy() const;

    // A PNG of the data folder; nullptr and a message when it cannot be read.
    static std::shared_ptr<Texture> LoadPng(const std::string& file);
    // A PNG whose size is known (from its atlas): decoded when first drawn, so runs
    // that draw nothing never decode it.
    static std::shared_ptr<Texture> LoadPngWhenDrawn(const std::string& file, int width,
                                                     int height);

private:
    static SDL_Surface* DecodePng(const std::string& file);
    void Decode() const;
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::string pendingFile_;  // decoded when next needed
    std::string sourceFile_;           // the PNG it comes from, if any
    mutable bool failed_ = false;
    mutable SDL_Texture* device_ = nullptr;
    mutable SDL_Renderer* owner_ = nullptr;
    mutable bool dirty_ = false;
    mutable int width_ = 1, height_ = 1;
    std::string name_;
};

namespace Draw::detail {
// The renderer that frames are drawn with (set by the platform; nullptr = none).
void SetRenderer(SDL_Renderer* renderer, Vec2 screenSize);
SDL_Renderer* CurrentRenderer();
void SetScreenSize(Vec2 size);
// Draws the frame's geometry in key order onto the current renderer.
void Render();
// Drops every renderer copy (before the renderer is destroyed).
void ReleaseDeviceTextures();
}  // namespace Draw::detail

}  // namespace Engine
