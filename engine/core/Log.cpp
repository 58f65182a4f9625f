/*
 * Sends each message to standard error, to the log file or to both, depending on its level and the
 * switch. The file state is one shared struct, whose mutex keeps lines whole and rotation
 * undisturbed across threads. OpenFile must succeed before anything reaches the file; until then
 * file writes are dropped. A write that takes the file to the size limit also rotates it and opens
 * a new one, under the same lock.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <system_error>

#include "engine/platform/SaveFolder.h"

namespace Engine::Log {
namespace {
bool gEnabled = true;

// Systems on other threads (audio, the save writer) log too.
struct File {
    std::mutex mutex;
    std::FILE* out = nullptr;
    std::string dir, name;
    size_t bytes = 0;
};

File& F() {
    static File f;
    return f;
}

// Moves current -> .1 -> .2 ...; the oldest kept is removed. Call with the mutex held.
void Rotate(const std::string& dir, const std::string& name) {
    // Works from the highest number down, so no file is overwritten before it has moved: with
    // three kept, .2 is deleted, .1 becomes .2 and the current file becomes .1.
    Platform::RemoveFile(RotatedPath(dir, name, kKeptFiles - 1));
    for (int n = kKeptFiles - 2; n >= 0; --n)
        Platform::MoveFileOver(RotatedPath(dir, name, n), RotatedPath(dir, name, n + 1));
}

bool OpenCurrent(File& f) {
    f.out = Platform::CreateTextFile(RotatedPath(f.dir, f.name, 0));
    f.bytes = 0;
    return f.out != nullptr;
}

void WriteFile(std::string_view level, std::string_view m) {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    // Also the case after a failed reopen below, which silences the file until the next successful
    // OpenFile.
    if (!f.out) return;
    char stamp[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    int n = std::fprintf(f.out, "%s [%.*s] %.*s\n", stamp, static_cast<int>(level.size()),
                         level.data(), static_cast<int>(m.size()), m.data());
    // Flushed at every line, so the text has left the program's buffer if the game crashes next.
    std::fflush(f.out);
    if (n > 0) f.bytes += static_cast<size_t>(n);
    // Checked after writing, so a file can pass the limit by part of its last line.
    if (f.bytes >= kMaxFileBytes) {
        std::fclose(f.out);
        Rotate(f.dir, f.name);
        OpenCurrent(f);
    }
}

void Print(const char* level, std::string_view m) {
    std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(m.size()), m.data());
}
}  // namespace

void SetEnabled(bool on) { gEnabled = on; }
bool Enabled() { return gEnabled; }
void Info(std::string_view m) {
    if (!gEnabled) return;
    Print("info", m);
    WriteFile("info", m);
}
void Warning(std::string_view m) {
    if (gEnabled) Print("warning", m);
    WriteFile("warning", m);
}
void Error(std::string_view m) {
    Print("error", m);
    WriteFile("error", m);
}
void FileOnly(std::string_view level, std::string_view m) { WriteFile(level, m); }

std::string RotatedPath(const std::string& dir, const std::string& name, int n) {
    std::string file = n == 0 ? name + ".log" : name + "." + std::to_string(n) + ".log";
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

bool OpenFile(const std::string& dir, const std::string& name, std::string* error) {
    // Must come before the lock, as CloseFile takes the same non-recursive mutex.
    CloseFile();
    auto& f = F();
    {
        std::lock_guard lock(f.mutex);
        f.dir = dir;
        f.name = name;
        Rotate(dir, name);
        if (OpenCurrent(f)) return true;
    }
    std::string what = "cannot write the log file " + RotatedPath(dir, name, 0);
    if (error) *error = what;
    Print("warning", what);
    return false;
}

std::string FilePath() {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    return f.out ? RotatedPath(f.dir, f.name, 0) : std::string();
}

void CloseFile() {
    auto& f = F();
    std::lock_guard lock(f.mutex);
    if (f.out) std::fclose(f.out);
    f.out = nullptr;
}

}  // namespace Engine::Log
