#pragma once
// Reading and writing one saved record as JSON text under its key of the settings
// store. A stored text that does not parse is kept under "<key>_BACKUP", logged, and
// replaced by an empty record that the start-up defaults then fill.
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Settings.h"

namespace Bontu::Model {

namespace SavedRecord {
// The stored text of `key` into `record`; false when absent or unreadable (the
// unreadable text is moved to the backup key and the record is left as given).
bool Read(const std::string& key, const Engine::Json::VisitFn& visit);
// Stores the JSON text under `key` and hands the store to its writer (never waits).
void Write(const std::string& key, const Engine::Json::VisitFn& visit);
std::string BackupKey(const std::string& key);
}  // namespace SavedRecord

template <class T>
T LoadSaved(const std::string& key) {
    T record;
    if (!SavedRecord::Read(key, [&](Engine::FieldVisitor& v) { record.VisitFields(v); }))
        record = T();
    return record;
}

template <class T>
void StoreSaved(const std::string& key, T& record) {
    SavedRecord::Write(key, [&](Engine::FieldVisitor& v) { record.VisitFields(v); });
}

}  // namespace Bontu::Model
