/*
 * Runs start-up as a chain that stops at the first failure: create the asset registry, parse the
 * configuration records, check them against each other, then prepare the saved progress. The error
 * text and the done flag are shared by the whole process, so static callers and any loader
 * instance see the same result. Start does this work in one go, and a later Update begins the
 * coroutine that sets up audio and opens the main menu. After a failure the component stays idle
 * and the error text holds the cause.
 */
#include "game/config/GameLoader.h"

#include <cmath>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/audio/AudioManager.h"
#include "game/config/CharacterModels.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"

BR_REGISTER_COMPONENT(Bontu::Config::GameLoader)

namespace Bontu::Config {

namespace {
// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
std::string& ErrorText() {
    static std::string error;
    return error;
}
bool& Done() {
    static bool done = false;
    return done;
}

const char* kCharacterConfig = "Datas/CharacterConfig";
const char* kLevelData = "Datas/LevelData";
const char* kGameData = "Datas/GameData";
const char* kAchievement = "Datas/Achievement";
const char* kTutorial = "Datas/Tutorial";
const char* kCharacterData = "Datas/CharacterData";
const char* kItemData = "Datas/ItemData";
const char* kRegistry = "CharacterModel";
constexpr int kPlayableGroups = 7;

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

const std::string& GameLoader::startupError() { return ErrorText(); }
bool GameLoader::startupDone() { return Done(); }
void GameLoader::ClearStartupError() {
    ErrorText().clear();
    Done() = false;
}

void GameLoader::ResetGameState() {
    GameConfig::ResetAll();
    EventsConfig::ClearAll();
    // Clears only the pointer; the registry object itself is not destroyed here.
    CharacterModels::instance = nullptr;
    ClearStartupError();
    Model::GameManager::ResetInstance();
}

// Returns false in every case, so a caller can write return Fail(...). A problem that already
// starts with its resource name is stored unchanged, while "template is missing or invalid" for
// CharacterModel becomes "CharacterModel: template is missing or invalid".
bool GameLoader::Fail(const std::string& resource, const std::string& problem) {
    // The first problem is the one reported; later ones follow from it.
    if (ErrorText().empty())
        ErrorText() = problem.rfind(resource + ":", 0) == 0 ? problem : resource + ": " + problem;
    Engine::Log::Error("start-up stopped: " + ErrorText());
    return false;
}

template <class T>
std::shared_ptr<T> GameLoader::LoadRecord(const std::string& resource) {
    auto text = Engine::Resources::LoadText(resource);
    if (!text) {
        Fail(resource, "resource is missing from the data folder " + Engine::Resources::DataRoot());
        return nullptr;
    }
    // The record is filled through a reference and returned only when parsing succeeds, so a
    // half-read one never leaves this function.
    auto record = std::make_shared<T>();
    std::string error;
    if (!Engine::Json::FromJson(*text, *record, &error, resource)) {
        Fail(resource, error.empty() ? "not valid JSON" : error);
        return nullptr;
    }
    return record;
}

std::shared_ptr<Model::CharacterModelData> GameLoader::InitCharacterConfig() {
    return LoadRecord<Model::CharacterModelData>(kCharacterConfig);
}
std::shared_ptr<Model::LevelConfigData> GameLoader::InitLevelDataConfig() {
    return LoadRecord<Model::LevelConfigData>(kLevelData);
}
std::shared_ptr<Model::GameDataConfig> GameLoader::InitGamedataConfig() {
    return LoadRecord<Model::GameDataConfig>(kGameData);
}
std::shared_ptr<Model::AchievementDataConfig> GameLoader::InitAchievementConfig() {
    return LoadRecord<Model::AchievementDataConfig>(kAchievement);
}
std::shared_ptr<GameUI::TutorialDataConfig> GameLoader::InitTutorialConfig() {
    return LoadRecord<GameUI::TutorialDataConfig>(kTutorial);
}
std::shared_ptr<Model::CharacterDataConfig> GameLoader::InitCharacterData() {
    return LoadRecord<Model::CharacterDataConfig>(kCharacterData);
}
std::shared_ptr<Model::ItemDataConfig> GameLoader::InitItemDataConfig() {
    return LoadRecord<Model::ItemDataConfig>(kItemData);
}

bool GameLoader::LoadConfiguration() {
    // The Init methods are not static, so a temporary loader is needed to call them; nothing is
    // kept in it.
    GameLoader loader;
    // In this order; all seven are in place before the saved progress reads them.
    auto characterModel = loader.InitCharacterConfig();
    // Each load runs only if the one before it gave a record. One failure therefore leaves all
    // later ones null, and testing items alone covers all seven.
    auto levels = characterModel ? loader.InitLevelDataConfig() : nullptr;
    auto game = levels ? loader.InitGamedataConfig() : nullptr;
    auto achievements = game ? loader.InitAchievementConfig() : nullptr;
    auto tutorial = achievements ? loader.InitTutorialConfig() : nullptr;
    auto characterData = tutorial ? loader.InitCharacterData() : nullptr;
    auto items = characterData ? loader.InitItemDataConfig() : nullptr;
    if (!items) return false;
    // Nothing is assigned until all seven have parsed, so a missing or malformed resource leaves
    // the previous configuration untouched. CheckContent reads these fields, so they must be set
    // before it runs, and they stay set when it finds a problem.
    GameConfig::characterModelData = characterModel;
    GameConfig::levelConfigData = levels;
    GameConfig::gameDataConfig = game;
    GameConfig::achievementData = achievements;
    GameConfig::tutorialDataConfig = tutorial;
    GameConfig::characterGroupData = characterData;
    GameConfig::ItemDataConfig = items;
    std::string problem = CheckContent();
    if (!problem.empty()) {
        // The text before the first colon is the resource name: "Datas/GameData: stats has 2
        // names" yields "Datas/GameData". The full message already begins with it, so Fail adds no
        // second prefix.
        Fail(problem.substr(0, problem.find(':')), problem);
        return false;
    }
    return true;
}

// Returns at the first broken rule, so later rules may rely on earlier ones. Each message starts
// with a resource name and a colon, which LoadConfiguration depends on.
std::string GameLoader::CheckContent() {
    const auto& cm = GameConfig::characterModelData;
    const auto& levels = GameConfig::levelConfigData;
    const auto& game = GameConfig::gameDataConfig;
    const auto& characterData = GameConfig::characterGroupData;
    if (!cm || !levels || !game || !characterData || !GameConfig::achievementData ||
        !GameConfig::tutorialDataConfig || !GameConfig::ItemDataConfig)
        return "configuration: not loaded";
    std::string cc = std::string(kCharacterConfig) + ": ";

    // The seven playable groups first, in mode order, each selection inside its group.
    if (cm->characterGroups.size() < kPlayableGroups)
        return cc + "characterGroups has " + std::to_string(cm->characterGroups.size()) +
               " entries, needs the 7 playable groups";
    for (size_t i = 0; i < cm->characterGroups.size(); ++i) {
        const auto& g = cm->characterGroups[i];
        std::string where = cc + "characterGroups[" + std::to_string(i) + "]";
        // Ids must equal positions only for entries 0 to 6; further groups may carry other ids.
        if (i < kPlayableGroups && g.id != static_cast<int>(i))
            return where + ": id " + std::to_string(g.id) + " is not mode " + std::to_string(i) +
                   " (the playable groups come first, in mode order)";
        // Applies to every group, the extra ones included. With length 3 the accepted values are
        // 0, 1 and 2; with length 0 none is accepted.
        if (g.currentId < 0 || g.currentId >= g.length)
            return where + ": currentId " + std::to_string(g.currentId) +
                   " is not below its length " + std::to_string(g.length);
    }
    // Unlocked colours are palette indices; more than three need at least five.
    size_t n = cm->unLockColors.size();
    // Four is the only count refused: 0 to 3 and 5 or more pass.
    if (n > 3 && n < 5)
        return cc + "unLockColors has " + std::to_string(n) +
               " entries; more than three need at least five";
    for (size_t i = 0; i < n; ++i) {
        float c = cm->unLockColors[i];
        // The finite test is needed because NaN compares false with both bounds and would
        // otherwise pass. With 12 colours, 11 is accepted and 12 is not.
        if (!std::isfinite(c) || c < 0 || c >= static_cast<float>(cm->colors.size()))
            return cc + "unLockColors[" + std::to_string(i) + "] is not an index of colors (" +
                   std::to_string(cm->colors.size()) + " entries)";
    }

    std::string ld = std::string(kLevelData) + ": ";
    for (size_t i = 0; i < levels->leveldata.size(); ++i)
        if (levels->leveldata[i].id != static_cast<int>(i))
            return ld + "leveldata[" + std::to_string(i) + "]: id " +
                   std::to_string(levels->leveldata[i].id) + " differs from its index";

    std::string gd = std::string(kGameData) + ": ";
    if (game->stats.size() < 3)
        return gd + "stats has " + std::to_string(game->stats.size()) +
               " names, needs at least 3 (jumps, attempts, secret coins)";
    // The names are read from GameConfig at the time of the check, so a changed field changes
    // which option is required.
    for (const std::string& required : {GameConfig::autoRetry, GameConfig::autoCheckpoint}) {
        bool found = false;
        for (const auto& o : game->options) found = found || o.name == required;
        if (!found) return gd + "options has no entry named " + Quote(required);
    }

    // Without a registry this rule is skipped, so the configuration can be checked on its own.
    // Spare entries are fine: for 5 levels, 6 walls pass and 4 fail.
    if (auto* registry = CharacterModels::instance) {
        size_t levelCount = levels->leveldata.size();
        const std::pair<const char*, size_t> perLevel[] = {
            {"backgrounds", registry->backgrounds.size()}, {"walls", registry->walls.size()}};
        for (const auto& [field, count] : perLevel)
            if (count < levelCount)
                return std::string(kRegistry) + ": " + field + " has " + std::to_string(count) +
                       " entries for " + std::to_string(levelCount) + " levels";
    }
    return "";
}

bool GameLoader::RunStartup() {
    // Fail keeps the first error it is given, so text left from an earlier run would hide a new
    // one. Clearing also drops the done flag, which stays false if this run stops early.
    ClearStartupError();
    Engine::Log::SetEnabled(false);
    auto registry = Engine::Resources::LoadTemplate(kRegistry);
    if (!registry) return Fail(kRegistry, "template is missing or invalid");
    // Must come before LoadConfiguration, whose content check compares the level count with the
    // registry's lists.
    registry->Instantiate();
    if (!LoadConfiguration()) return false;
    // The saved progress reads the configuration, so the manager is first used here only after
    // loading has succeeded.
    auto& manager = Model::GameManager::Instance();
    manager.CheckVersion();
    manager.SetDefault();
    // A damaged save is mended here; only the configuration can stop start-up.
    manager.Repair();
    Done() = true;
    return true;
}

void GameLoader::Start() { loadDone = RunStartup(); }

void GameLoader::Update() {
    // After a failed start-up loadDone stays false and every frame returns here. handedOver_
    // limits this component to one hand-over, even if Start sets loadDone again.
    if (!loadDone || handedOver_) return;
    loadDone = false;
    handedOver_ = true;
    StartCoroutine(LoadAudioMainMenu());
}

Engine::Task GameLoader::LoadAudioMainMenu() {
    // Without an audio manager the menu opens silent rather than never.
    if (auto* audio = GameConfig::audioManager) {
        co_await audio->DownloadStartAudios();
        // The manager is read again because the wait spans frames, during which it may have been
        // cleared or replaced; the pointer taken before the wait may no longer be valid.
        if (auto* again = GameConfig::audioManager) again->SetUp();
    }
    // Reached with or without an audio manager, but only after the download wait when there is
    // one.
    Utilities::GameScenesLoader::LoadMainMenu(nullptr);
}

}  // namespace Bontu::Config
