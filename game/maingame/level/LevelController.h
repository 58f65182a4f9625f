#pragma once
// Runs one visit of a level: music, counters, the map, the character, the attempt label,
// the start state, colours and ground; after a death it destroys the dead characters and
// creates a new one at the level start or at the newest practice checkpoint.
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/config/ConfigRecords.h"
#include "game/config/LevelState.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/level/LevelMusicSync.h"
#include "game/maingame/level/WallControl.h"

namespace Bontu::Model {
class CharacterGroupData;
}

namespace Bontu::MainGame {

class LevelController : public Engine::Component {
public:
    static inline LevelController* instance = nullptr;
    static inline Engine::Ref<CharacterControlBase> mainCharacter;
    static inline Engine::Ref<CharacterControlBase> cloneCharacter;

    Engine::Ref<CharacterManager> characterManager;
    Model::leveldata levelData;
    Engine::Ref<WallControl> wallControl;
    Engine::Asset<Engine::Template> attempSample;

    BR_COMPONENT(LevelController, Engine::Component, characterManager, wallControl, attempSample)

    // Until the in-game HUD exists, the controller itself raises the respawn 0.7 s after a
    // death when "Auto_Retry" is on. The HUD switches this off when it takes over.
    static inline bool retryWithoutHud = true;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void EventsConfig_CreateCharacterEvent();
    void PlayAudio();
    void LoadGame();
    bool LoadMap(int id);
    CharacterControlBase* CreateCharacter(int groupId, bool clone);
    CharacterControlBase* CreateCharacter(std::shared_ptr<Model::CharacterGroupData> data,
                                          bool clone);
    void OnCharacterCreated(CharacterControlBase* character, bool clone);
    static void UpdateCamera();
    static void UpdateFixedCamera(float y);
    static void ResetPosCharacter();
    void CreateAttemp(bool mirror);
    void InitCheckPoint();
    static Config::CheckPointData FindCheckPoint(
        const std::vector<Config::CheckPointData>& checkPoints);
    Engine::Task DestroyCharacters();
    void CheckAndDestroyCharacter();
    CharacterControlBase* RespawnPracticeNomal();
    CharacterControlBase* RespawnNormalMode(const Config::CheckPointData& checkPoint);

    Engine::GameObject* attemptLabel() const { return attemp.get(); }

    // What a headless run reports when it ends.
    struct PlaySummary {
        int level = 0;    // 1-based
        int percent = 0;  // the progress the HUD shows
        bool completed = false;
        int attempts = 0;
        int jumps = 0;
        int deaths = 0;
        int coins = 0;
    };
    static PlaySummary Summary();
    // The HUD's progress: 100 minus the share of the map still ahead of the camera.
    static int ProgressPercent(float remaiDistance, float mapLength);
    // True after a death from which no respawn is coming (no automatic retry).
    static bool AttemptOver();
    // The music's clock: the run's time and where the track should be.
    const LevelMusicSync& music() const { return music_; }
    // The error that stopped the level from loading (a missing map), or "".
    static const std::string& loadError() { return loadError_; }

private:
    Engine::Task StartLevel();
    Engine::Task OnCharacterDie();
    Engine::Task RetryAfterDeath();
    // Waits, in fixed steps, until the first fixed step at or after game time at: play
    // starts on a fixed step, so what follows does not depend on the frame length.
    Engine::Task WaitForFixedStepAt(double at);
    // Raises the start of play with the run already runOffset seconds along.
    void StartPlay(double runOffset);
    void OnGameover();
    void OnEndMap();

    Engine::Ref<Engine::GameObject> attemp;
    int createHandler_ = 0, gameoverHandler_ = 0, endMapHandler_ = 0;
    Engine::Vec3 startVelocity_{};
    LevelMusicSync music_;
    std::set<int> checkpointTimes_;

    static inline int percent_ = 0, deaths_ = 0, level_ = 0;
    static inline bool completed_ = false, attemptOver_ = false;
    static inline std::string loadError_;
};

}  // namespace Bontu::MainGame
