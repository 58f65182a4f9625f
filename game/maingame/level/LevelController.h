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
#include "engine/physics/Rigidbody2D.h"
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

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    // A level left or an app put away keeps the jumps of the attempt under way.
    void OnApplicationPause(bool pause) override;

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

    // The music's clock: the run's time and where the track should be.
    const LevelMusicSync& music() const { return music_; }

private:
    Engine::Task StartLevel();
    Engine::Task OnCharacterDie();
    // Waits, in fixed steps, until the first fixed step at or after game time at: play
    // starts on a fixed step, so what follows does not depend on the frame length.
    Engine::Task WaitForFixedStepAt(double at);
    // Raises the start of play with the run already runOffset seconds along.
    void StartPlay(double runOffset);

    // Keeps the respawned characters frozen at their placed pose until play starts, so a
    // checkpoint taken in the air restarts exactly there.
    void HoldRespawned();
    void ReleaseRespawned();

    struct Held {
        Engine::Ref<CharacterControlBase> character;
        Engine::RigidbodyConstraints2D constraints{};
        Engine::Vec3 localPosition{};
    };
    std::vector<Held> held_;
    Engine::Ref<Engine::GameObject> attemp;
    int createHandler_ = 0, gameoverHandler_ = 0;
    Engine::Vec3 startVelocity_{};
    LevelMusicSync music_;
    std::set<int> checkpointTimes_;
    // The vehicle mode the run starts in: the map's own, else the level record's.
    int startMode_ = 0;
};

}  // namespace Bontu::MainGame
