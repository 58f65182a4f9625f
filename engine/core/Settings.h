#pragma once
// The key-value settings store of saved progress. Save() hands a snapshot to a
// background writer (atomic: new file, flush, rename); Flush() waits for the disk.
// One process at a time saves into a folder: the store locks it while open.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Engine::Settings {

// The largest store read or written; a bigger file is moved aside as unreadable and a
// change that would grow the store past it is refused with a message.
inline constexpr size_t kMaxBytes = 4u << 20;
// Damaged files moved aside that are kept; older ones are removed.
inline constexpr int kKeptAside = 3;

// Opens the store in `dir` (created when missing). A file that cannot be read or
// parsed, is not a regular file or is too large is moved aside under a new name with
// a message and the store starts empty. When another process holds the folder, or a
// damaged file cannot be moved aside, the store is read but never saved.
void Open(const std::string& dir);
// The default folder: the user data folder of the platform.
std::string DefaultDirectory();
const std::string& FilePath();
// True when this process holds the folder's lock.
bool HasLock();
// True when saves reach the disk; false (and WhyNotSaving() says why) otherwise.
bool Writable();
const std::string& WhyNotSaving();

bool HasKey(std::string_view key);
// True when the key holds a text (not a whole number).
bool HasText(std::string_view key);
std::string GetString(std::string_view key, std::string_view def = "");
int GetInt(std::string_view key, int def = 0);
// False, with a message, when the store would grow past kMaxBytes (nothing changes).
bool SetString(std::string_view key, std::string_view value);
// A text made later by `make` on the writer thread (or by the first read): `make`
// must own what it reads. Keeps the cost of a record's JSON off the caller's frame.
void SetStringLater(std::string_view key, std::function<std::string()> make);
void SetInt(std::string_view key, int value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Queues the current contents for writing; never waits for the disk.
void Save();
// Writes everything queued and waits until it is on disk (pause, background, quit).
void Flush();
// Where there is no writer thread, writes what Save queued, on the calling thread (the
// frame loop calls it at the end of each frame); elsewhere the thread does and this does
// nothing.
void WriteQueued();
// Number of snapshots written since Open (for tests and benchmarks).
uint64_t WritesCompleted();
// Closes the store after a flush and releases the folder (tests reopen it).
void Close();

}  // namespace Engine::Settings
