#pragma once
// The engine log: diagnostic lines to standard error, with a global off switch, and a
// log file in a folder (the save folder) that a player can send with a bug report.
// The file is rotated: at each opening, and when it grows past kMaxFileBytes, the
// current file becomes "<name>.1.log" and older ones move up, at most kKeptFiles kept.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine::Log {

inline constexpr size_t kMaxFileBytes = 1u << 20;
inline constexpr int kKeptFiles = 3;  // the current file and two older ones

// The switch is for the console and for information lines: warnings and errors
// always reach the log file.
void SetEnabled(bool on);
bool Enabled();
void Info(std::string_view message);
void Warning(std::string_view message);
// Errors about bad data are always printed, even with the log switched off.
void Error(std::string_view message);
// A line for the log file only, for messages shown to the player another way.
void FileOnly(std::string_view level, std::string_view message);

// Starts writing `<dir>/<name>.log` after rotating the files there. False, with a
// message in *error, when the file cannot be opened (the console log goes on).
bool OpenFile(const std::string& dir, const std::string& name, std::string* error = nullptr);
// The file being written, or "" when none.
std::string FilePath();
void CloseFile();
// The file's name for rotation index `n` (0 is the current file).
std::string RotatedPath(const std::string& dir, const std::string& name, int n);

}  // namespace Engine::Log
