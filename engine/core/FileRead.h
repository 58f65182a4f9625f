#pragma once
// Reading a whole file the game is given (data, scripts, replays): it must be a regular
// file no larger than a cap, so that a device, a pipe or a runaway file is refused at
// once instead of blocking or filling memory.
#include <cstddef>
#include <optional>
#include <string>

namespace Engine {

// Caps of the files the game reads.
inline constexpr size_t kMaxDataFileBytes = 64u << 20;    // a resource of the data folder
inline constexpr size_t kMaxScriptFileBytes = 16u << 20;  // an input or interface script

// The bytes of `path`, read through SDL's file abstraction (which also reads files inside
// an Android package); on failure nullopt and "<path>: <problem>" in *error.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t maxBytes,
                                           std::string* error = nullptr);
// Whether `path` names something that exists, without opening it (a pipe would block).
bool PathExists(const std::string& path);

}  // namespace Engine
