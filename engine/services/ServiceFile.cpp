/*
 * Loads a service file's text up to a size cap and turns a failed read into one problem line; an
 * empty path or missing file stays silent.
 */
#include "engine/services/ServiceFile.h"

#include "engine/core/FileRead.h"

namespace Engine::Services {

std::optional<std::string> ReadServiceFile(const std::string& path,
                                           std::vector<std::string>* problems) {
    if (path.empty() || !PathExists(path)) return std::nullopt;
    std::string error;
    auto text = ReadRegularFile(path, kMaxServiceFileBytes, &error);
    if (!text) problems->push_back(error + "; the defaults hold");
    return text;
}

}  // namespace Engine::Services
