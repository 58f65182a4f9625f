#pragma once
// What the file system says a path is, asked without opening it (opening a pipe would
// block). Packaged data on a phone is inside the app's package, not on the file system:
// there the answer is NotOnDisk and the caller reads through SDL's file abstraction.
#include <cstdint>
#include <string>

namespace Engine::Platform {

enum class FileKind { NotOnDisk, Regular, Folder, Other };

struct FileInfo {
    FileKind kind = FileKind::NotOnDisk;
    uint64_t size = 0;  // bytes, for a regular file
};

FileInfo StatFile(const std::string& path);

}  // namespace Engine::Platform
