#pragma once
// The start-up component of scene "PreLoader": switches the engine log off, creates
// the asset registry, reads the seven configuration resources into GameConfig, loads
// or builds the saved progress, then hands over to the main menu once the start-up
// clips are in. A missing or broken resource stops start-up with startupError().
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/config/ConfigRecords.h"

namespace Bontu::Config {

class GameLoader : public Engine::Component {
    BR_COMPONENT(GameLoader, Engine::Component)
public:
    GameLoader() = default;
    GameLoader(const GameLoader& o) : Component(o) {}

    // Each parses one resource; null (and startupError() set) when it is missing,
    // not valid JSON, or breaks a content rule checked on its own.
    std::shared_ptr<Model::CharacterModelData> InitCharacterConfig();
    std::shared_ptr<Model::LevelConfigData> InitLevelDataConfig();
    std::shared_ptr<Model::GameDataConfig> InitGamedataConfig();
    std::shared_ptr<Model::AchievementDataConfig> InitAchievementConfig();
    std::shared_ptr<GameUI::TutorialDataConfig> InitTutorialConfig();
    std::shared_ptr<Model::CharacterDataConfig> InitCharacterData();
    std::shared_ptr<Model::ItemDataConfig> InitItemDataConfig();

    // The hand-over: waits for the start-up clips, applies the saved volumes, opens
    // the main menu.
    Engine::Task LoadAudioMainMenu();

    void Start() override;
    void Update() override;

    // The whole start-up work without the scene: registry, configuration, saved
    // progress. False (with startupError()) when start-up must stop.
    bool RunStartup();
    // Loads and checks the seven resources into GameConfig (nothing else); false and
    // startupError() on the first problem.
    static bool LoadConfiguration();
    // Content rules across records; "" when they hold, else the message.
    static std::string CheckContent();

    // "<resource>: <problem>" of the failure that stopped start-up, or "".
    static const std::string& startupError();
    static void ClearStartupError();
    // Forgets everything start-up built (configuration, registry, saved-progress root,
    // event handlers, start-up error), so that a start-up can run again in the same
    // process (tests, benchmarks). Objects in the world are left to World::Reset.
    static void ResetGameState();
    // True once the start-up work has run without error (the executable may go on).
    static bool startupDone();

private:
    template <class T>
    std::shared_ptr<T> LoadRecord(const std::string& resource);
    static bool Fail(const std::string& resource, const std::string& problem);
    bool loadDone = false;
    bool handedOver_ = false;
};

}  // namespace Bontu::Config
