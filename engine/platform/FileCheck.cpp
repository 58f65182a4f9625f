#include "engine/platform/FileCheck.h"

#include <sys/stat.h>

namespace Engine::Platform {

FileInfo StatFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return {FileKind::Folder, 0};
    if (!S_ISREG(st.st_mode)) return {FileKind::Other, 0};
    return {FileKind::Regular, static_cast<uint64_t>(st.st_size)};
}

}  // namespace Engine::Platform
