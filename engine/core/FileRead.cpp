#include "engine/core/FileRead.h"

#include <SDL.h>

#include "engine/platform/FileCheck.h"

namespace Engine {
namespace {
std::string Megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error) {
    auto fail = [&](const std::string& problem) -> std::optional<std::string> {
        if (error) *error = path + ": " + problem;
        return std::nullopt;
    };
    if (path.empty()) return fail("no file name");
    // Checked before opening where the file system knows the file, so a pipe never blocks.
    using Platform::FileKind;
    Platform::FileInfo info = Platform::StatFile(path);
    bool onDisk = info.kind != FileKind::NotOnDisk;
    if (info.kind == FileKind::Folder) return fail("is a folder, not a file");
    if (info.kind == FileKind::Other) return fail("is not a regular file");
    if (info.size > maxBytes) return fail("larger than the limit of " + Megabytes(maxBytes));
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return fail(onDisk ? "cannot be read" : "no such file");
    std::string out;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<uint64_t>(size) > maxBytes) {
        SDL_RWclose(rw);
        return fail("larger than the limit of " + Megabytes(maxBytes));
    }
    if (size > 0) out.reserve(static_cast<size_t>(size));
    // Read to the end rather than trusting the size: a file may grow or report none.
    char buf[65536];
    bool tooLarge = false;
    while (true) {
        size_t got = SDL_RWread(rw, buf, 1, sizeof buf);
        if (got == 0) break;
        if (out.size() + got > maxBytes) {
            tooLarge = true;
            break;
        }
        out.append(buf, got);
    }
    SDL_RWclose(rw);
    if (tooLarge) return fail("larger than the limit of " + Megabytes(maxBytes));
    return out;
}

bool PathExists(const std::string& path) {
    if (Platform::StatFile(path).kind != Platform::FileKind::NotOnDisk) return true;
    // Not on the file system: perhaps inside an Android package.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace Engine
