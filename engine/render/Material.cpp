/*
 * Keeps named colours in a small list and builds shared materials from JSON text. Get looks in a
 * process-wide cache first, and on a miss reads the file, lets Parse fill a material and stores
 * the result. Bad input is logged and leaves the defaults in place, so callers receive a usable
 * material either way.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace Engine {

void Material::SetColor(const std::string& property, Color c) {
    // The version rises even when the new colour equals the old one.
    ++version_;
    for (auto& [n, v] : colors_)
        if (n == property) {
            v = c;
            return;
        }
    colors_.emplace_back(property, c);
}

Color Material::GetColor(const std::string& property) const {
    for (auto& [n, v] : colors_)
        if (n == property) return v;
    return Color::White();
}

bool Material::HasProperty(const std::string& property) const {
    for (auto& [n, v] : colors_)
        if (n == property) return true;
    return false;
}

namespace {

// Accepts three or four numbers, with alpha 1 when it is left out; on failure `out` is untouched.
bool ReadColor(const nlohmann::json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    for (auto& e : j)
        if (!e.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
           j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

std::shared_ptr<Material> Parse(const std::string& path, const std::string& text) {
    auto m = std::make_shared<Material>(path);
    const std::string file = path + ".json";
    // With exceptions turned off, a syntax error yields a discarded value, which the next check
    // catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("material " + file + ": not valid JSON");
        return m;
    }
    if (j.contains("color")) {
        Color c;
        if (ReadColor(j["color"], c))
            m->SetColor(c);
        else
            Log::Error("material " + file + ": /color must be [r, g, b] or [r, g, b, a]");
    }
    // Read after "color", so a "_Color" entry in here wins over it.
    if (j.contains("colors") && j["colors"].is_object())
        for (auto& [k, v] : j["colors"].items()) {
            Color c;
            if (ReadColor(v, c))
                m->SetColor(k, c);
            else
                Log::Error("material " + file + ": /colors/" + k + " must be [r, g, b, a]");
        }
    if (j.contains("blend")) {
        std::string b = j["blend"].is_string() ? j["blend"].get<std::string>() : "";
        if (b == "additive")
            m->blend = BlendMode::Additive;
        else if (b != "alpha")
            Log::Error("material " + file + ": /blend must be \"alpha\" or \"additive\"");
    }
    return m;
}

}  // namespace

std::shared_ptr<Material> Material::Get(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<Material>> cache;
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::shared_ptr<Material> m;
    if (auto text = Resources::ReadFile(path + ".json")) {
        m = Parse(path, *text);
    } else {
        Log::Error("material " + path + ": not found; drawing it white");
        m = std::make_shared<Material>(path);
    }
    // Failures are cached too: the error is logged once, and a file added later is not picked up.
    // Entries are never erased, so raw pointers taken from them stay valid.
    cache[path] = m;
    return m;
}

Material* Material::Default() {
    // One mutable instance: recolouring it affects each renderer that falls back to it.
    static Material m("Default");
    return &m;
}

}  // namespace Engine
