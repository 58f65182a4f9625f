// Atlases and the sprites read from them, and sprites that are a whole image.
#include "engine/render/Atlas.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {

// Turns a sprite path into a shared frame that holds a texture and the part of it to draw. A
// sprite lookup first treats the text before the last slash as an atlas, whose JSON is parsed into
// named regions, and falls back to a whole PNG when no atlas loads. Frames point at textures
// without owning them, so the static caches and lists here keep those textures alive. Problems are
// logged once per distinct message and show up as null results or skipped regions.
void ReportOnce(const std::string& message) {
    static std::unordered_set<std::string> seen;
    if (seen.insert(message).second) Log::Error(message);
}

// A fault in the file as a whole gives null, while a bad region is reported and skipped so the
// rest stay usable.
std::shared_ptr<const Atlas> Parse(const std::string& path, const std::string& text) {
    auto fail = [&](const std::string& what) {
        ReportOnce("atlas " + path + ".json: " + what);
        return nullptr;
    };
    // With exceptions switched off, bad text yields a discarded value, which the next line tests.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not valid JSON");
    if (!j.contains("image") || !j["image"].is_string()) return fail("\"image\" is missing");
    // The image name is relative to the atlas's own folder: "UI/icons" gives "UI/".
    std::string dir = path.substr(0, path.find_last_of('/') + 1);
    if (path.find('/') == std::string::npos) dir.clear();
    auto atlas = std::make_shared<Atlas>();
    const std::string image = dir + j["image"].get<std::string>();
    if (j.contains("width") && j.contains("height") && j["width"].is_number_integer() &&
        j["height"].is_number_integer() && j["width"].get<int>() > 0 && j["height"].get<int>() > 0)
        atlas->texture =
            Texture::LoadPngWhenDrawn(image, j["width"].get<int>(), j["height"].get<int>());
    else
        atlas->texture = Texture::LoadPng(image);
    if (!atlas->texture) return fail("image " + j["image"].get<std::string>() + " cannot be read");
    const float tw = static_cast<float>(atlas->texture->width());
    const float th = static_cast<float>(atlas->texture->height());
    if (!j.contains("regions") || !j["regions"].is_object()) return fail("\"regions\" is missing");
    for (auto& [name, r] : j["regions"].items()) {
        if (!r.is_object()) {
            ReportOnce("atlas " + path + ".json: regions/" + name + " is not an object");
            continue;
        }
        // The init-capture is needed because lambdas before C++20 cannot capture a structured
        // binding directly.
        auto num = [&r = r](const char* k, float def) {
            return r.contains(k) && r[k].is_number() ? r[k].get<float>() : def;
        };
        auto f = std::make_shared<SpriteFrame>();
        f->texture = atlas->texture.get();
        float x = num("x", 0), y = num("y", 0), w = num("w", 0), h = num("h", 0);
        // Missing sizes default to 0 and so are rejected here too.
        if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > tw || y + h > th) {
            ReportOnce("atlas " + path + ".json: regions/" + name + " lies outside the image");
            continue;
        }
        // UVs are fractions of the image: x 64, y 0, size 32 by 32 in a 256 by 128 image gives
        // {0.25, 0, 0.125, 0.25}.
        f->uv = {x / tw, y / th, w / tw, h / th};
        f->pixelSize = {w, h};
        if (r.contains("pivot") && r["pivot"].is_array() && r["pivot"].size() == 2 &&
            r["pivot"][0].is_number() && r["pivot"][1].is_number())
            f->pivot = {r["pivot"][0].get<float>(), r["pivot"][1].get<float>()};
        // Zero or negative values are raised to 0.001, so the scale stays positive.
        f->pixelsPerUnit = std::max(0.001f, num("ppu", 100));
        if (r.contains("border") && r["border"].is_array() && r["border"].size() == 4)
            for (int i = 0; i < 4; ++i)
                if (r["border"][i].is_number()) f->border[i] = r["border"][i].get<float>();
        f->name = name;
        f->path = path + "/" + name;
        atlas->regions[name] = f;
        // The JSON library iterates object keys sorted, so this list is in name order, not file
        // order.
        atlas->ordered.push_back(f);
    }
    return atlas;
}

}  // namespace

std::shared_ptr<const Atlas> Atlas::Load(const std::string& path, bool reportMissing) {
    static std::unordered_map<std::string, std::shared_ptr<const Atlas>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<const Atlas> atlas;
    if (auto text = Resources::ReadFile(path + ".json")) {
        atlas = Parse(path, *text);
    } else if (reportMissing) {
        ReportOnce("atlas " + path + ": not found");
    }
    // A failed quiet probe is not cached, so a later reporting call can still log the missing
    // file.
    if (!atlas && !reportMissing) return nullptr;
    cache[path] = atlas;
    return atlas;
}

std::shared_ptr<const SpriteFrame> SpriteFrame::Load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const SpriteFrame>> whole;
    auto slash = path.find_last_of('/');
    if (slash != std::string::npos) {
        // "Atlases/a/b" looks for region "b" in atlas "Atlases/a". Once that atlas loads, a
        // missing region is final and no PNG is tried.
        if (auto atlas = Atlas::Load(path.substr(0, slash), false)) {
            auto it = atlas->regions.find(path.substr(slash + 1));
            if (it != atlas->regions.end()) return it->second;
            ReportOnce("sprite " + path + ": the atlas has no such region");
            return nullptr;
        }
    }
    auto it = whole.find(path);
    if (it != whole.end()) return it->second;
    std::shared_ptr<SpriteFrame> f;
    if (Resources::FileExists(path + ".png")) {
        static std::vector<std::shared_ptr<Texture>> owned;
        if (auto tex = Texture::LoadPng(path + ".png")) {
            // The frame keeps only a raw pointer, so this list must hold the texture for as long
            // as frames are in use.
            owned.push_back(tex);
            f = std::make_shared<SpriteFrame>();
            f->texture = tex.get();
            f->uv = {0, 0, 1, 1};
            f->pixelSize = {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
            f->name = path.substr(slash == std::string::npos ? 0 : slash + 1);
            f->path = path;
        }
    } else {
        ReportOnce("sprite " + path + ": not found");
    }
    // Null is stored as well, so a failed path is not tried again as a whole image.
    whole[path] = f;
    return f;
}

std::vector<std::shared_ptr<const SpriteFrame>> SpriteFrame::LoadAtlas(const std::string& path) {
    auto atlas = Atlas::Load(path, true);
    return atlas ? atlas->ordered : std::vector<std::shared_ptr<const SpriteFrame>>{};
}

}  // namespace Engine
