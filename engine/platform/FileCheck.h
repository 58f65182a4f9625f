#pragma once
// What the file system says a path is, asked without opening it (opening a pipe would
// block). Packaged data on a phone is inside the app's package, not on the file system:
// there the answer is NotOnDisk and the caller reads through SDL's file abstraction.
// Also the path arithmetic that needs the file system (absolute and resolved paths).
#include <cstdint>
#include <string>

namespace Engine::Platform {

enum class FileKind { NotOnDisk, Regular, Folder, Other };

struct FileInfo {
    FileKind kind = FileKind::NotOnDisk;
    uint64_t size = 0;  // bytes, for a regular file
};

FileInfo StatFile(const std::string& path);

// Paths of the file system, spelt with '/' and without "." or "..".
bool IsAbsolutePath(const std::string& path);
// `path` made absolute against the working folder; `path` itself when that fails.
std::string AbsolutePath(const std::string& path);
// A relative path in normal form ("a/./b//c" is "a/b/c").
std::string NormalPath(const std::string& relative);
// The name of `path` inside `folder`, links resolved, or "" when it is not inside it.
std::string NameInside(const std::string& folder, const std::string& path);

}  // namespace Engine::Platform
