/*
 * Turns relative resource names into files under one root folder and keeps parsed templates for
 * reuse. Reads pass through FullPath, which answers an empty text for a name it refuses, so
 * callers test for that before touching the disk. LoadTemplate reads a file and hands its text to
 * Template::Parse, which calls LoadTemplate again for a nested template; the cache and the list of
 * paths in progress are shared by these recursive calls. This state has no lock, so calls belong
 * on one thread.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

namespace Engine::Resources {
namespace {
std::string gRoot = "data";
// A loaded template, or none with the reason.
struct Cached {
    std::shared_ptr<const Template> tmpl;
    std::string error;
};
std::map<std::string, Cached>& Cache() {
    static std::map<std::string, Cached> c;
    return c;
}
// Paths being parsed right now, outermost first. A path enters the cache only after its parse, so
// this list is what stops A including B including A from recursing without end.
std::vector<std::string>& Loading() {
    static std::vector<std::string> l;
    return l;
}
// Refuses absolute names, names with a colon and any ".." segment, even one that would stay
// inside, as in "a/../b". Only whole segments count, so "a..b" passes.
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
    // Cache keys are relative names, so entries from the old root would answer for the new one.
    ClearCache();
}
const std::string& DataRoot() { return gRoot; }

std::string FullPath(const std::string& rel) {
    if (!SafeRelative(rel)) return "";
    return gRoot + "/" + rel;
}

std::optional<std::string> ReadFile(const std::string& rel, std::string* error) {
    std::string full = FullPath(rel);
    if (full.empty()) {
        std::string problem = rel + ": refused, the path leaves the data folder";
        Log::Error(problem);
        if (error) *error = problem;
        return std::nullopt;
    }
    if (!PathExists(full)) {
        if (error) *error = rel + ": not found in the data folder " + gRoot;
        return std::nullopt;
    }
    std::string why;
    auto bytes = ReadRegularFile(full, kMaxDataFileBytes, &why);
    if (!bytes) {
        // Named by the resource, not the full path: the message is about the data.
        std::string problem = rel + why.substr(std::min(why.size(), full.size()));
        Log::Error(problem);
        if (error) *error = problem;
    }
    return bytes;
}

bool FileExists(const std::string& rel) {
    std::string full = FullPath(rel);
    return !full.empty() && PathExists(full);
}

std::optional<std::string> LoadText(const std::string& path, std::string* error) {
    for (const char* ext : {".json", ".txt", ""}) {
        // The first existing name decides: when a .json fails to read, that failure is returned
        // and the .txt is not tried.
        if (FileExists(path + ext)) return ReadFile(path + ext, error);
    }
    if (error) *error = path + ": not found in the data folder " + gRoot;
    return std::nullopt;
}

std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) {
        if (error) *error = it->second.error;
        return it->second.tmpl;
    }
    auto& loading = Loading();
    for (auto& l : loading)
        if (l == path) {
            std::string problem = path + ".json: the template includes itself";
            Log::Error(problem);
            if (error) *error = problem;
            return nullptr;
        }
    std::string problem;
    auto text = ReadFile(path + ".json", &problem);
    if (!text) {
        // Remembered as unusable, so the message comes once (a refused file is logged
        // by ReadFile).
        if (!FileExists(path + ".json")) Log::Error("missing resource: " + problem);
        cache[path] = {nullptr, problem};
        if (error) *error = problem;
        return nullptr;
    }
    loading.push_back(path);
    auto t = Template::Parse(*text, path + ".json", &problem);
    loading.pop_back();
    if (!t) Log::Error(problem);
    cache[path] = {t, t ? std::string() : problem};
    if (error) *error = t ? std::string() : problem;
    return t;
}

// Also forgets failures, so a template that could not be loaded is tried again; holders of a
// shared pointer keep theirs.
void ClearCache() { Cache().clear(); }

}  // namespace Engine::Resources
