#include "engine/core/Resources.h"

#include <SDL.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace Engine::Resources {
namespace {
std::string gRoot = "data";
std::map<std::string, std::shared_ptr<const Template>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Template>> c;
    return c;
}
std::vector<std::string>& Loading() {
    static std::vector<std::string> l;
    return l;
}
bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p[0] == '\\' || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find_first_of("/\\", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void SetDataRoot(std::string dir) {
    gRoot = std::move(dir);
    ClearCache();
}
const std::string& DataRoot() { return gRoot; }

std::string FullPath(const std::string& rel) {
    if (!SafeRelative(rel)) return "";
    return gRoot + "/" + rel;
}

std::optional<std::string> ReadFile(const std::string& rel) {
    std::string full = FullPath(rel);
    if (full.empty()) {
        Log::Error("refused resource path outside the data folder: " + rel);
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) out.resize(static_cast<size_t>(size));
    size_t got = size > 0 ? SDL_RWread(rw, out.data(), 1, out.size()) : 0;
    out.resize(got);
    SDL_RWclose(rw);
    return out;
}

bool FileExists(const std::string& rel) {
    std::string full = FullPath(rel);
    if (full.empty()) return false;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::string> LoadText(const std::string& path) {
    for (const char* ext : {".json", ".txt", ""}) {
        if (FileExists(path + ext)) return ReadFile(path + ext);
    }
    return std::nullopt;
}

std::shared_ptr<const Template> LoadTemplate(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto& loading = Loading();
    for (auto& l : loading)
        if (l == path) {
            Log::Error("template \"" + path + "\" includes itself");
            return nullptr;
        }
    auto text = ReadFile(path + ".json");
    if (!text) {
        // Remembered as missing, so the message comes once.
        Log::Error("missing resource: " + path + " (" + FullPath(path + ".json") + ")");
        cache[path] = nullptr;
        return nullptr;
    }
    loading.push_back(path);
    std::string error;
    auto t = Template::Parse(*text, path + ".json", &error);
    loading.pop_back();
    cache[path] = t;
    if (!t) Log::Error(error);
    return t;
}

void ClearCache() { Cache().clear(); }

}  // namespace Engine::Resources
