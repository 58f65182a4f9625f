#pragma once
// File operations of the saved-progress folder that depend on the operating system: an
// exclusive lock on the folder, reading a regular file with a size cap, replacing a
// file atomically and durably, renaming without overwriting, and listing and removing
// the folder's files.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Platform {

// An exclusive lock on a folder held through the lock file `<dir>/<name>` until the
// object is destroyed or Release() is called; a process that dies releases it too.
class FolderLock {
public:
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    FolderLock(FolderLock&& o) noexcept;
    FolderLock& operator=(FolderLock&& o) noexcept;
    ~FolderLock() { Release(); }

    // Takes the lock without waiting. Not locked() when another process holds it or
    // the lock file cannot be opened; *error then says which.
    static FolderLock Acquire(const std::string& dir, const std::string& name, std::string* error);
    bool locked() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

// Reads `path` into *text when it is a regular file (a link to one counts) of at most
// `maxBytes`. Never blocks on a pipe or device. *error describes any status but Ok
// and Missing.
ReadStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string* text,
                           std::string* error);

// Writes `text` to a new, uniquely named file beside `path` (created afresh, never
// through a link), flushes it, renames it over `path` and syncs the folder. On
// failure `path` is left as it was and the new file removed.
bool ReplaceFile(const std::string& path, std::string_view text, std::string* error);

// Renames `from` to `to` only when nothing is called `to`; never overwrites.
// *exists is set when that was the reason it failed.
bool RenameNoReplace(const std::string& from, const std::string& to, bool* exists,
                     std::string* error);

// Creates `dir` and its parents where missing; false when it is not a folder after.
bool MakeFolders(const std::string& dir);
// Full paths of the files of `dir` whose names begin with `prefix`, in name order.
std::vector<std::string> FilesStartingWith(const std::string& dir, std::string_view prefix);
// Removes a file; false when it could not be removed.
bool RemoveFile(const std::string& path);
// Renames `from` to `to`, replacing what is there; false when `from` is missing or the
// rename failed.
bool MoveFileOver(const std::string& from, const std::string& to);
// Creates or empties `path` for writing text; null when it cannot be opened.
std::FILE* CreateTextFile(const std::string& path);

// The current wall-clock time in UTC as "YYYYMMDD-HHMMSS", for names that sort in time.
std::string UtcStamp();

}  // namespace Engine::Platform
