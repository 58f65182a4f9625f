#pragma once
// The packaged data folder: resources addressed by a path without extension
// ("Datas/GameData", "Maps/Map_1"), text resources and cached templates.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Reflect.h"

namespace Engine {

class Template;

namespace Resources {
void SetDataRoot(std::string dir);
const std::string& DataRoot();
// A file of the data folder by its relative name ("audios/menuLoop.mp3"). Paths that
// leave the data folder, files that are not regular files and files over
// kMaxDataFileBytes are refused with "<file>: <problem>" in *error (and in the log, except
// for a file that is simply missing).
std::optional<std::string> ReadFile(const std::string& relativeFile, std::string* error = nullptr);
// Full path of a file of the data folder, or "" when the path is refused.
std::string FullPath(const std::string& relativeFile);
bool FileExists(const std::string& relativeFile);
// A text resource: tries "<path>.json", "<path>.txt" and "<path>"; on failure *error says
// which file and why.
std::optional<std::string> LoadText(const std::string& path, std::string* error = nullptr);
// A template, parsed once and cached; nullptr (with a logged error, also put into
// *error) when bad.
std::shared_ptr<const Template> LoadTemplate(const std::string& path, std::string* error = nullptr);
void ClearCache();
}  // namespace Resources

// A field that names another resource by path; loaded on first use.
// T provides `static std::shared_ptr<const T> Load(const std::string&)`.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::string p) : path(std::move(p)) {}
    std::string path;
    const T* get() const {
        if (!loaded_) {
            loaded_ = true;
            if (!path.empty()) ptr_ = T::Load(path);
        }
        return ptr_.get();
    }
    std::shared_ptr<const T> shared() const {
        get();
        return ptr_;
    }
    const T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void ReflectValue(FieldVisitor& v, const char* name) {
        v.Value(name, path);
        if (v.reading()) {
            loaded_ = false;
            ptr_.reset();
        }
    }

private:
    mutable std::shared_ptr<const T> ptr_;
    mutable bool loaded_ = false;
};

}  // namespace Engine
