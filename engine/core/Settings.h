#pragma once
// The key-value settings store of saved progress. Save() hands a snapshot to a
// background writer (atomic: new file, flush, rename); Flush() waits for the disk.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Settings {

// Opens the store in `dir` (created when missing). A file that cannot be read or
// parsed is moved aside with a message and the store starts empty.
void Open(const std::string& dir);
// The default folder: the user data folder of the platform.
std::string DefaultDirectory();
const std::string& FilePath();

bool HasKey(std::string_view key);
std::string GetString(std::string_view key, std::string_view def = "");
int GetInt(std::string_view key, int def = 0);
void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void DeleteKey(std::string_view key);
void DeleteAll();
// Queues the current contents for writing; never waits for the disk.
void Save();
// Writes everything queued and waits until it is on disk (pause, background, quit).
void Flush();
// Number of snapshots written since Open (for tests and benchmarks).
uint64_t WritesCompleted();
// Closes the store after a flush (tests reopen it).
void Close();

}  // namespace Engine::Settings
