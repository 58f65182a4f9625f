#include "game/model/SavedRecord.h"

#include "engine/core/Log.h"

namespace Bontu::Model::SavedRecord {

std::string BackupKey(const std::string& key) { return key + "_BACKUP"; }

bool Read(const std::string& key, const Engine::Json::VisitFn& visit) {
    if (!Engine::Settings::HasKey(key)) return false;
    std::string text = Engine::Settings::GetString(key);
    std::string error;
    if (Engine::Json::Read(text, visit, &error, key)) return true;
    // Keep the player's unreadable text aside; the record is rebuilt from the
    // configuration and the other records are untouched.
    Engine::Settings::SetString(BackupKey(key), text);
    Engine::Settings::Save();
    Engine::Log::Error("saved record " + key + " does not parse (" + error + "); kept under " +
                       BackupKey(key) + " and rebuilt from the configuration");
    return false;
}

void Write(const std::string& key, const Engine::Json::VisitFn& visit) {
    Engine::Settings::SetString(key, Engine::Json::Write(visit));
    Engine::Settings::Save();
}

}  // namespace Bontu::Model::SavedRecord
