#include "game/model/SavedRecord.h"

#include "engine/core/Log.h"

namespace Bontu::Model::SavedRecord {

std::string BackupKey(const std::string& key, int n) {
    std::string name = key + "_BACKUP";
    if (n > 1) name.append("_").append(std::to_string(n));
    return name;
}

void Repaired(const std::string& key, const std::string& what) {
    Engine::Log::Error("saved record " + key + ": " + what);
}

namespace {
// A backup key that holds nothing yet; the oldest backup makes room when all are taken.
std::string FreeBackupKey(const std::string& key) {
    for (int n = 1; n <= kKeptBackups; ++n)
        if (!Engine::Settings::HasKey(BackupKey(key, n))) return BackupKey(key, n);
    Repaired(key, "the oldest backup " + BackupKey(key) + " is removed (only " +
                      std::to_string(kKeptBackups) + " are kept)");
    for (int n = 1; n < kKeptBackups; ++n)
        Engine::Settings::SetString(BackupKey(key, n),
                                    Engine::Settings::GetString(BackupKey(key, n + 1)));
    return BackupKey(key, kKeptBackups);
}
}  // namespace

bool Read(const std::string& key, const Engine::Json::VisitFn& visit) {
    if (!Engine::Settings::HasKey(key)) return false;
    std::string text = Engine::Settings::HasText(key)
                           ? Engine::Settings::GetString(key)
                           : std::to_string(Engine::Settings::GetInt(key));
    std::string error;
    if (Engine::Json::Read(text, visit, &error, key)) return true;
    // Keep the player's unreadable text aside; the record is rebuilt from the
    // configuration and the other records are untouched.
    // The damaged text leaves its key first, so its backup always fits under the cap.
    std::string backup = FreeBackupKey(key);
    Engine::Settings::DeleteKey(key);
    Engine::Settings::SetString(backup, text);
    Engine::Settings::Save();
    Repaired(key, "does not parse (" + error + "); kept under " + backup +
                      " and rebuilt from the configuration");
    return false;
}

}  // namespace Bontu::Model::SavedRecord
