#pragma once
// The player character's base component: movement data, the rigid body's vertical
// motion, gravity and size, probes of the ground under it, cues for the mode bodies,
// dual-mode cloning, the pointer dash, the end-of-level fly-off, automatic practice
// checkpoints, the trail of fading copies and the death sequence.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/config/CharacterType.h"
#include "game/config/Event.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterInput.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/model/CharacterGroupData.h"

namespace Bontu::MainGame {

class CameraFollow;

class CharacterControlBase : public Engine::Component {
public:
    using GroupData = Model::CharacterGroupData;
    using GroupPtr = std::shared_ptr<GroupData>;

    Config::CHARACTER characterType = Config::CHARACTER::CUBE;
    Engine::Ref<CharacterControlBase> characterClone;
    Engine::Ref<Engine::GameObject> body;
    GroupPtr character;
    int characterGroupId = 0;
    bool isClone = false;
    Engine::Ref<Engine::Rigidbody2D> rb;
    Engine::Ref<CharacterInput> characterInput;
    Engine::Ref<CharacterRun> characterRun;
    // Stands on ground; written by the ground sensor and by the modes.
    bool grounded = false;
    float velocity = 0;
    Engine::Vec2 baseSize{1, 1};
    uint32_t groundMask = 0;
    std::vector<std::string> tagGround;
    bool effectPointer = false;
    bool startGame = true;
    bool stopPointer = false;
    bool onClick = false;
    bool onJumping = false;
    std::vector<std::string> mask{"ground", "wall"};
    bool groundCheck = false;
    std::vector<Engine::Ref<Avatar>> avatars;
    bool boost = false;
    // Jump rings around the character that would take a press now (rings count it).
    int ringsAround = 0;

    BR_COMPONENT(CharacterControlBase, Engine::Component, body, baseSize, startGame, mask, avatars)

    CharacterControlBase() = default;
    CharacterControlBase(const CharacterControlBase& o);

    // Lifecycle hooks; every override runs the base version first.
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Set-up by the character creator, before the start hook runs.
    virtual void SetCharacter(GroupPtr data);

    // Motion.
    virtual void Jump(float velocity);
    float YVelocity() const;
    void SetYVelocity(float vy);
    void SetVelocity(Engine::Vec3 velocity);
    Engine::Vec3 GetVelocity() const;
    void LockPosition();
    virtual void SetSpeed(float speed);
    // The gravity portal's 0.2-second velocity swing toward the new floor, set on every
    // fixed step so that it swings the same way at every frame length.
    virtual void ScaleVelocity(std::function<void()> callback);

    // Gravity and size.
    virtual void SetGravity(float gravity);
    virtual void ResetGravity();
    virtual void ChangeGravityDirection();
    void Character_gravityChangedEvent(float gravity);
    void ChangeSizeEvent(float size);
    void SetDirection();
    bool isSmall() const;
    // +1 under normal gravity, -1 when reversed (+1 without data).
    float GravitySign() const;

    // Probes of the ground under the character.
    Engine::Vec2 GetUp() const;
    Engine::Vec2 GetRightVector() const;
    Engine::Vec2 GetNormalVect();

    // Cues for the mode bodies and effects.
    void SetRotate(bool jump, float v);
    void OnParticleEffect(bool value);
    void OnColliderCheck(bool ground);
    void Show(bool show);
    int AddOnRotate(Config::Event<bool, float>::Handler h) { return OnRotate.Add(std::move(h)); }
    void RemoveOnRotate(int id) { OnRotate.Remove(id); }
    int AddParticleEffect(Config::Event<bool>::Handler h) {
        return ParticleEffect.Add(std::move(h));
    }
    void RemoveParticleEffect(int id) { ParticleEffect.Remove(id); }
    int AddColliderCheckEvent(Config::Event<bool>::Handler h) {
        return ColliderCheckEvent.Add(std::move(h));
    }
    void RemoveColliderCheckEvent(int id) { ColliderCheckEvent.Remove(id); }
    void RaiseColliderCheckEvent(bool ground) {
        if (ColliderCheckEvent.HasHandlers()) ColliderCheckEvent.Invoke(ground);
    }

    // Dual mode.
    virtual CharacterControlBase* Clone();

    // Pointer dash, started by a pointer object.
    Engine::Task StartPointer(float angle, bool sign);
    Engine::Task SwingVelocity(Engine::Vec2 start, Engine::Vec2 end, std::function<void()> done);
    // Ends the dash: the run's direction, the saved constraints, and the gravity
    // reversal the pointer asked for.
    void EndPointer();

    // End of level and death.
    void EndMapEvent();
    Engine::Task MovePath();
    Engine::Task WaitMove();
    Engine::Task FollowArc(Engine::Transform* mover, Engine::Vec2 start, Engine::Vec2 end,
                           std::function<void()> complete, float radius, float duration,
                           float speedRotation);
    void GameoverEvent();
    void StartGameEvent();
    void OnDie(std::function<void()> finished);
    virtual Engine::Task OnDieAsync(std::function<void()> finished, float second);

    // Checkpoints.
    void InputCreateCheckPointEvent();

    // z angle of the visible body in degrees, in (-180, 180].
    float BodyAngle() const;
    // Raised by every Jump of any character (play traces and statistics listen).
    static inline Config::Event<CharacterControlBase*> jumped;

    // The heights beyond which a character has left the level (the level compiler keeps
    // every piece at least 10 below the top).
    static constexpr float kLevelTop = 100, kLevelBottom = -30;

    bool allowControlNow() const { return allowControl; }
    Engine::Vec2 upVectorNow() const { return upVector; }
    Engine::Rigidbody2D* GetRigidbody();

protected:
    virtual void DisposeCharacter(const GroupPtr& data);
    virtual void ApplyCharacter(const GroupPtr& data);

    bool allowControl = false;
    Engine::Vec2 upVector{};

private:
    bool autoCheckpoint() const;
    bool HazardInReach() const;
    static constexpr float kHazardReachSeconds = 0.3f;
    CameraFollow* follow() const;
    void SpawnCheckPoints();
    void SpawnTrail();

    bool active = false;
    Engine::RigidbodyConstraints2D pointerConstraints_ = Engine::RigidbodyConstraints2D::None;
    bool pointerSign_ = false;
    Config::Event<bool, float> OnRotate;
    Config::Event<bool> ParticleEffect;
    Config::Event<bool> ColliderCheckEvent;
    float timeOut = 0.1f;
    double startTime = 0;
    float totalTimeSpawn = 1;
    double begintimeSpawn = 0;
    double startTimeBoost = 0;
    float totalTimeBoost = 0.02f;
    float currentAngle = 0;
    double beginTime = 0;
    float maxAngle = -360;
    float maxTimeRotator = 2;

    int sizeHandler_ = 0, gravityHandler_ = 0;
    GroupPtr subscribed_;
    int endMapHandler_ = 0, startGameHandler_ = 0, gameoverHandler_ = 0, checkpointHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
