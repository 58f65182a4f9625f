/*
 * Keeps named integers and texts in memory and writes them as one JSON object. Open takes the
 * folder lock before it loads, because only the lock holder may move a damaged file or save.
 * Setters change just the map; Save copies it into a Job for the Writer, and the copy shares its
 * texts through pointers, so the writer thread does not read the live map. Where the platform has
 * no worker threads, the job waits for WriteQueued or Flush. The map itself has no lock, so the
 * functions that use it belong on one thread.
 */
#include "engine/core/Settings.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/JsonVisitors.h"
#include "engine/core/Log.h"
#include "engine/platform/SaveFolder.h"
#include "engine/platform/Target.h"

namespace Engine::Settings {
namespace {

const char* kFileName = "settings.json";
const char* kLockName = "settings.lock";

// A stored text, shared by the store and the snapshots in the writer's queue, so a
// save copies no text. A deferred one is made once, on whichever thread asks first.
class Text {
public:
    explicit Text(std::string text) : text_(std::move(text)), ready_(true) {}
    explicit Text(std::function<std::string()> make) : make_(std::move(make)) {}
    // call_once covers a read by the caller and a save on the writer thread meeting on the same
    // text: one runs make_, the other waits for the result. Clearing make_ afterwards frees what
    // it captured.
    const std::string& Get() const {
        if (!ready_)
            std::call_once(once_, [this] {
                text_ = make_();
                make_ = nullptr;
            });
        return text_;
    }
    // The size when known without making it.
    size_t KnownSize() const { return ready_ ? text_.size() : 0; }

private:
    mutable std::function<std::string()> make_;
    mutable std::string text_;
    mutable std::once_flag once_;
    // Stays false for a deferred text even after it is made, so KnownSize keeps answering 0 and
    // Put takes off exactly the bytes it once added.
    const bool ready_ = false;
};

using ValueT = std::variant<int, std::shared_ptr<const Text>>;
using Values = std::map<std::string, ValueT, std::less<>>;

// Bytes an entry adds to the file, near enough for the cap.
size_t EntrySize(std::string_view key, const ValueT& v) {
    // An int counts as 12 bytes whatever its digits: "score" gives 5 + 6 + 12 = 23. The text "abc"
    // under "name" gives 4 + 6 + 5 = 15.
    size_t value = 12;
    if (auto* t = std::get_if<std::shared_ptr<const Text>>(&v)) value = (*t)->KnownSize() + 2;
    return key.size() + 6 + value;
}

// Runs where the job is written, so deferred texts not yet read are made here. Bytes that are not
// valid UTF-8 are replaced; with the default handler dump would throw.
std::string Serialize(const Values& values) {
    JsonValue j = JsonValue::object();
    for (auto& [k, v] : values) {
        if (auto* t = std::get_if<std::shared_ptr<const Text>>(&v))
            j[k] = (*t)->Get();
        else
            j[k] = std::get<int>(v);
    }
    return j.dump(1, ' ', false, JsonValue::error_handler_t::replace);
}

// Writes snapshots in order on its own thread; only the newest pending one matters.
class Writer {
public:
    ~Writer() { Stop(); }
    void Start() {
        if (!Platform::kWorkerThreads || thread_.joinable()) return;
        stop_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    // Does not drop work: Run returns only once nothing is pending, so a snapshot submitted before
    // Stop is still written before join returns. It may be called again, since a joined thread is
    // no longer joinable.
    void Stop() {
        {
            std::lock_guard lk(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // The snapshot is turned into text on the writer thread, off the frame.
    void Submit(std::string path, Values snapshot) {
        {
            std::lock_guard lk(m_);
            // Replaces a snapshot not yet taken. If 1 is being written when 2 and 3 arrive, 2 is
            // dropped and written_ goes from 1 to 3.
            pending_ = Job{std::move(path), std::move(snapshot), ++submitted_};
        }
        cv_.notify_all();
    }
    // Without a writer thread: writes the pending snapshot, if any, on this thread.
    void WritePending() {
        std::optional<Job> job;
        {
            std::lock_guard lk(m_);
            job.swap(pending_);
        }
        if (!job) return;
        Write(*job);
        std::lock_guard lk(m_);
        written_ = job->seq;
        ++writes_;
    }
    void WaitIdle() {
        // Without a thread nobody else would advance written_, and the wait below would not end.
        if (!Platform::kWorkerThreads) WritePending();
        std::unique_lock lk(m_);
        done_.wait(lk, [&] { return written_ >= submitted_; });
    }
    uint64_t written() {
        std::lock_guard lk(m_);
        return writes_;
    }

private:
    struct Job {
        std::string path;
        Values values;
        uint64_t seq;
    };
    void Run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lk(m_);
                cv_.wait(lk, [&] { return stop_ || pending_; });
                if (!pending_) return;
                job = std::move(*pending_);
                pending_.reset();
            }
            Write(job);
            {
                std::lock_guard lk(m_);
                // Set after a failed write too; otherwise WaitIdle would hang on a full disk.
                written_ = job.seq;
                ++writes_;
            }
            done_.notify_all();
        }
    }
    // Failures are told once until a write succeeds again, not at every save.
    void Write(const Job& job) {
        std::string text = Serialize(job.values);
        std::string error;
        // The real size is checked here because deferred texts were counted with length 0 in the
        // store's running total.
        if (text.size() > kMaxBytes) {
            error = "the store has grown to " + std::to_string(text.size()) +
                    " bytes, more than the " + std::to_string(kMaxBytes) + " allowed";
        } else if (Platform::ReplaceFile(job.path, text, &error)) {
            failing_ = false;
            return;
        }
        if (!failing_)
            Log::Error("settings: saving " + job.path + " failed (" + error +
                       "); the last good file is kept");
        failing_ = true;
    }
    std::mutex m_;
    std::condition_variable cv_, done_;
    std::optional<Job> pending_;
    uint64_t submitted_ = 0, written_ = 0, writes_ = 0;
    bool stop_ = false;
    // Touched only by Write, which runs on one thread at a time, so it needs no lock.
    bool failing_ = false;
    std::thread thread_;
};

struct Store {
    Values values;
    size_t bytes = 2;
    std::string path;
    Platform::FolderLock lock;
    std::string whyNotSaving;
    std::set<std::string, std::less<>> refused;
    // Declared last so that it is destroyed first: its destructor finishes a pending write while
    // the folder lock is still held.
    Writer writer;
};

Store& S() {
    static Store s;
    return s;
}

// Keeps bytes equal to 2 plus the EntrySize of every entry, so a replaced value is taken off
// before the new one is stored. It checks no cap; SetString does that beforehand.
void Put(std::string_view key, ValueT value) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        s.bytes -= EntrySize(key, it->second);
        s.bytes += EntrySize(key, value);
        it->second = std::move(value);
        return;
    }
    s.bytes += EntrySize(key, value);
    s.values.emplace(std::string(key), std::move(value));
}

void StopSaving(std::string why) {
    auto& s = S();
    if (s.whyNotSaving.empty()) s.whyNotSaving = std::move(why);
    Log::Error("settings: " + s.whyNotSaving + "; this run does not save its progress");
}

// Keeps the newest kKeptAside files moved aside; their names sort by time.
void PruneAside(const std::string& dir) {
    auto aside = Platform::FilesStartingWith(dir, std::string(kFileName) + ".corrupt-");
    // Relies on the list being in name order. With five files and three kept, i = 0 and 1 are
    // removed; adding on the left avoids an unsigned wrap below zero when there are fewer than
    // three.
    for (size_t i = 0; i + kKeptAside < aside.size(); ++i)
        if (Platform::RemoveFile(aside[i]))
            Log::Error("settings: removed the oldest damaged copy " + aside[i] +
                       " (only the newest " + std::to_string(kKeptAside) + " are kept)");
}

// Moves the damaged file to a name used by no other file; false when it stays put.
bool MoveAside(const std::string& dir, const std::string& problem) {
    auto& s = S();
    std::string stamp = Platform::UtcStamp();
    std::string error;
    // After every copy of the same second, so the newest always sorts last.
    std::string sameSecond = std::string(kFileName) + ".corrupt-" + stamp + "-";
    int first = 1;
    // A file ending in "-007" gives 7, so the search starts at 8. Starting at the first free
    // number instead could reuse 001 after pruning and sort the newest copy as the oldest.
    for (auto& file : Platform::FilesStartingWith(dir, sameSecond))
        first = std::max(first, 1 + std::atoi(file.c_str() + file.rfind('-') + 1));
    for (int n = first; n < first + 1000; ++n) {
        char count[16];
        // Zero padding keeps text order equal to number order: "010" comes after "002".
        std::snprintf(count, sizeof count, "%03d", n);
        std::string aside = s.path + ".corrupt-" + stamp + "-" + count;
        bool exists = false;
        if (Platform::RenameNoReplace(s.path, aside, &exists, &error)) {
            Log::Error("settings: " + s.path + " " + problem + "; moved to " + aside +
                       " and starting empty");
            PruneAside(dir);
            return true;
        }
        // A taken name is worth another number; any other failure would likely repeat, so the loop
        // ends and the file stays.
        if (!exists) break;
    }
    Log::Error("settings: " + s.path + " " + problem + " and cannot be moved aside (" + error +
               "); starting empty");
    // Saving is turned off because the next save would replace the damaged file.
    StopSaving("the damaged " + s.path + " is left in place");
    return false;
}

// Files a write died before renaming; only the holder of the lock may remove them.
void RemoveStaleTemporaries(const std::string& dir) {
    for (auto& file : Platform::FilesStartingWith(dir, std::string(kFileName) + ".tmp"))
        Platform::RemoveFile(file);
}

void Load(const std::string& dir) {
    auto& s = S();
    std::string text, error;
    auto status = Platform::ReadRegularFile(s.path, kMaxBytes, &text, &error);
    if (status == Platform::ReadStatus::Missing) return;
    JsonValue j;
    if (status == Platform::ReadStatus::Ok) {
        j = JsonValue::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) error = "is not a JSON object";
    }
    if (!error.empty()) {
        // Another process's file is theirs to deal with.
        if (s.lock.locked())
            MoveAside(dir, error);
        else
            Log::Error("settings: " + s.path + " " + error + "; starting empty");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it->is_string()) {
            Put(it.key(), std::make_shared<const Text>(it->get<std::string>()));
        } else if (it->is_number_integer() && it->get<int64_t>() >= INT32_MIN &&
                   it->get<int64_t>() <= INT32_MAX) {
            Put(it.key(), static_cast<int>(it->get<int64_t>()));
        } else {
            // Nothing is dropped: the value is kept as its JSON text under its key.
            Log::Error("settings: " + s.path + ": key \"" + it.key() + "\" holds " +
                       (it->is_number_float() ? std::string("a number with a fraction")
                        : it->is_number()     ? std::string("a whole number out of range")
                                              : std::string("a JSON ") + it->type_name()) +
                       ", not a text or a whole number; kept as its JSON text");
            // 3000000000 becomes the text "3000000000", so from then on GetInt answers its default
            // and GetString the digits.
            Put(it.key(), std::make_shared<const Text>(it->dump()));
        }
    }
}

}  // namespace

std::string DefaultDirectory() {
    char* p = SDL_GetPrefPath("Bontu", "Beatrunner");
    std::string dir = p ? p : "./save/";
    SDL_free(p);
    return dir;
}

const std::string& FilePath() { return S().path; }
bool HasLock() { return S().lock.locked(); }
bool Writable() { return !S().path.empty() && S().whyNotSaving.empty(); }
const std::string& WhyNotSaving() { return S().whyNotSaving; }

void Open(const std::string& dir) {
    auto& s = S();
    // The order matters: Stop finishes a pending write to the old path while the old lock is still
    // held, and only then is the folder released.
    s.writer.Stop();
    s.lock.Release();
    s.values.clear();
    s.bytes = 2;
    s.whyNotSaving.clear();
    s.refused.clear();
    Platform::MakeFolders(dir);
    // "save" and "save/" both give "save/settings.json"; an empty dir gives the bare file name.
    s.path = dir + (dir.empty() || dir.back() == '/' ? "" : "/") + kFileName;
    std::string error;
    s.lock = Platform::FolderLock::Acquire(dir, kLockName, &error);
    if (s.lock.locked())
        RemoveStaleTemporaries(dir);
    else
        StopSaving("the save folder " + dir + " is not ours (" + error + ")");
    s.writer.Start();
    Load(dir);
}

bool HasKey(std::string_view key) { return S().values.find(key) != S().values.end(); }

bool HasText(std::string_view key) {
    auto it = S().values.find(key);
    return it != S().values.end() &&
           std::holds_alternative<std::shared_ptr<const Text>>(it->second);
}

std::string GetString(std::string_view key, std::string_view def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return std::string(def);
    if (auto* t = std::get_if<std::shared_ptr<const Text>>(&it->second)) return (*t)->Get();
    return std::string(def);
}

int GetInt(std::string_view key, int def) {
    auto it = S().values.find(key);
    if (it == S().values.end()) return def;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    return def;
}

bool SetString(std::string_view key, std::string_view value) {
    auto& s = S();
    auto it = s.values.find(key);
    size_t old = it == s.values.end() ? 0 : EntrySize(key, it->second);
    // Key, value and 8 together equal the EntrySize of the new text. With 100 bytes stored,
    // replacing "abc" by "abcdef" under "name" gives 100 - 15 + 18 = 103.
    size_t grown = s.bytes - old + key.size() + value.size() + 8;
    if (grown > kMaxBytes) {
        // Told once per key, so a refused counter does not fill the log.
        if (s.refused.insert(std::string(key)).second)
            Log::Error("settings: \"" + std::string(key) + "\" is not stored: the store would " +
                       "grow to " + std::to_string(grown) + " bytes, more than the " +
                       std::to_string(kMaxBytes) + " allowed");
        return false;
    }
    Put(key, std::make_shared<const Text>(std::string(value)));
    return true;
}

void SetStringLater(std::string_view key, std::function<std::string()> make) {
    Put(key, std::make_shared<const Text>(std::move(make)));
}

void SetInt(std::string_view key, int value) { Put(key, value); }

void DeleteKey(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.bytes -= EntrySize(key, it->second);
    s.values.erase(it);
}

void DeleteAll() {
    S().values.clear();
    S().bytes = 2;
}

void Save() {
    auto& s = S();
    if (!Writable()) return;
    s.writer.Submit(s.path, s.values);
}

void Flush() {
    auto& s = S();
    if (!Writable()) return;
    s.writer.Submit(s.path, s.values);
    s.writer.WaitIdle();
}

void WriteQueued() {
    if (!Platform::kWorkerThreads) S().writer.WritePending();
}

uint64_t WritesCompleted() { return S().writer.written(); }

// Flush needs the path and the lock, so it comes before both are given up. The empty path
// afterwards makes Writable false, and a late Save does nothing.
void Close() {
    Flush();
    auto& s = S();
    s.writer.Stop();
    s.lock.Release();
    s.values.clear();
    s.bytes = 2;
    s.path.clear();
    s.whyNotSaving.clear();
}

}  // namespace Engine::Settings
