/*
 * Classifies paths and rewrites them into one spelling, answering with plain values. StatFile asks
 * the system about the entry itself, NormalPath works on the text alone, and NameInside resolves
 * links before it compares.
 */
#include "engine/platform/FileCheck.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace Engine::Platform {

FileInfo StatFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a file counts as Regular; a failed lookup gives NotOnDisk.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return {FileKind::Folder, 0};
    if (!S_ISREG(st.st_mode)) return {FileKind::Other, 0};
    return {FileKind::Regular, static_cast<uint64_t>(st.st_size)};
}

namespace fs = std::filesystem;

bool IsAbsolutePath(const std::string& path) { return fs::path(path).is_absolute(); }

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    auto p = fs::absolute(path, ec);
    return ec ? path : p.lexically_normal().generic_string();
}

std::string NormalPath(const std::string& relative) {
    return fs::path(relative).lexically_normal().generic_string();
}

std::string NameInside(const std::string& folder, const std::string& path) {
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    fs::path target = fs::weakly_canonical(path, ec);
    if (ec) return "";
    // For root /g/data, /g/data/a/b.png gives "a/b.png", while /g/save gives "../save" and is
    // refused below, as is the folder itself (".").
    fs::path rel = target.lexically_relative(root);
    std::string r = rel.generic_string();
    if (rel.empty() || r == "." || r.rfind("..", 0) == 0) return "";
    return r;
}

}  // namespace Engine::Platform
