/*
 * Owns the saved records and runs the start-up steps over them. The order is CheckVersion,
 * SetDefault, Repair: the first clears the filled flags after a version change, the second fills
 * the cleared records, and the third corrects values against the configuration. The records also
 * reach each other through Instance.
 */
#include "game/model/GameManager.h"

#include "engine/core/Settings.h"

namespace Bontu::Model {

GameManager& GameManager::Instance() {
    // _instance is still empty while Load runs, so nothing called from Load may use Instance, or
    // it would start loading again.
    if (!_instance) _instance = Load();
    return *_instance;
}

std::unique_ptr<GameManager> GameManager::Load() {
    auto gm = std::make_unique<GameManager>();
    gm->characterData = CharacterGroupDatas::Load();
    gm->hasCharacterData = true;
    gm->levelData = LevelData::Load();
    gm->gameData = GameData::Load();
    gm->achievementData = AchievementData::Load();
    gm->settingData = SettingData::Load();
    return gm;
}

void GameManager::CheckVersion() {
    // Without a version change the flags stay set and SetDefault keeps the saved data.
    if (!hasCharacterData || !gameData.CheckVersion()) return;
    // The flags change in memory only; SetDefault has to follow to refill the records and write
    // them.
    characterData.genDefault = false;
    levelData.genDefault = false;
    gameData.genDefault = false;
    achievementData.genDefault = false;
    settingData.genDefault = false;
}

void GameManager::SetDefault() {
    if (!hasCharacterData) return;
    characterData.SetDefault();
    levelData.SetDefault();
    gameData.SetDefault();
    achievementData.SetDefault();
    settingData.SetDefault();
}

void GameManager::Repair() {
    characterData.Repair();
    levelData.Repair();
    gameData.Repair();
}

// References and pointers taken from the old root dangle after this.
void GameManager::ResetInstance() { _instance.reset(); }

// A key that was not stored yet reads as 0.
int RateValues::Get(const std::string& key) { return Engine::Settings::GetInt(key, 0); }

void RateValues::Set(const std::string& key, int value) {
    Engine::Settings::SetInt(key, value);
    Engine::Settings::Save();
}

}  // namespace Bontu::Model
