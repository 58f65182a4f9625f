#pragma once
// Reading and writing one saved record as JSON text under its key of the settings
// store. A stored text that does not parse is kept under a backup key ("<key>_BACKUP",
// then "<key>_BACKUP_2", ...), logged, and replaced by an empty record that the
// start-up defaults then fill.
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"

namespace Bontu::Model {

namespace SavedRecord {
// Backups kept per record; when all are taken the oldest goes.
inline constexpr int kKeptBackups = 3;
// The stored text of `key` into `record`; false when absent or unreadable (the
// unreadable text is moved to a free backup key and the record is left as given).
bool Read(const std::string& key, const Engine::Json::VisitFn& visit);
// Backup key number `n` (1 is "<key>_BACKUP").
std::string BackupKey(const std::string& key, int n = 1);
// Logs a saved value of `key` that was repaired at load.
void Repaired(const std::string& key, const std::string& what);

// The repairs of one record at start-up: each is logged with the record's key, and
// any() says whether the record must be saved.
class Repairs {
public:
    explicit Repairs(const std::string& key) : key_(key) {}
    void operator()(const std::string& what) {
        Repaired(key_, what);
        any_ = true;
    }
    bool any() const { return any_; }

private:
    const std::string& key_;
    bool any_ = false;
};
}  // namespace SavedRecord

// The stored record, or an empty one; *unreadable tells a damaged text from an absent key.
template <class T>
T LoadSaved(const std::string& key, bool* unreadable = nullptr) {
    T record;
    bool present = Engine::Settings::HasKey(key);
    bool read = SavedRecord::Read(key, [&](Engine::FieldVisitor& v) { record.VisitFields(v); });
    if (!read) record = T();
    if (unreadable) *unreadable = present && !read;
    return record;
}

// Stores a copy of the record whose JSON text the store's writer makes off the frame,
// then hands the store to its writer (never waits).
template <class T>
void StoreSaved(const std::string& key, const T& record) {
    Engine::Settings::SetStringLater(
        key, [copy = record]() mutable { return Engine::Json::ToJson(copy); });
    Engine::Settings::Save();
}

}  // namespace Bontu::Model
