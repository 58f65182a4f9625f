#pragma once
// A texture atlas of the data folder: one image and its named regions, read from
// "<path>.json" (the format is at SpriteFrame in Draw.h). An atlas is read once and
// kept for the run; its image is decoded only when first drawn.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Draw.h"

namespace Engine {

struct Atlas {
    std::shared_ptr<Texture> texture;
    std::unordered_map<std::string, std::shared_ptr<const SpriteFrame>> regions;  // by name
    std::vector<std::shared_ptr<const SpriteFrame>> ordered;  // in the file's order

    // The atlas at `path` ("Atlases/level"); nullptr when it is missing or unusable.
    // Problems are reported once; a missing atlas only when `reportMissing`.
    static std::shared_ptr<const Atlas> Load(const std::string& path, bool reportMissing = true);
};

}  // namespace Engine
