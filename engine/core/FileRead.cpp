#include "engine/core/FileRead.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace Engine {
namespace {
std::string Megabytes(size_t bytes) { return std::to_string(bytes >> 20) + " MB"; }
}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& problem) -> std::optional<std::string> {
        if (error) *error = path + ": " + problem;
        return std::nullopt;
    };
    if (path.empty()) return fail("no file name");
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    bool known = !ec && fs::exists(st);
    if (known) {
        if (fs::is_directory(st)) return fail("is a folder, not a file");
        if (!fs::is_regular_file(st)) return fail("is not a regular file");
        auto size = fs::file_size(path, ec);
        if (!ec && size > maxBytes) return fail("larger than the limit of " + Megabytes(maxBytes));
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return fail(known ? "cannot be read" : "no such file");
    std::string out;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && static_cast<uint64_t>(size) <= maxBytes) out.reserve(static_cast<size_t>(size));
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
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return true;
    // Not on the file system: perhaps inside an Android package.
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

}  // namespace Engine
