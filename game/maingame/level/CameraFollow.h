#pragma once
// The camera rig of the main game scene: follows the character with a horizontal lead
// and a vertical dead zone (or a fixed height), turns for mirror portals, shakes, can be
// pinned, reports its movement every frame and ends the level at the map's end.
#include <optional>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraControl.h"

namespace Bontu::MainGame {

class CameraFollow : public Engine::Component {
public:
    static inline CameraFollow* instance = nullptr;

    Engine::Ref<Engine::GameObject> target;
    bool follow = false;
    bool endGame = false;
    bool fixedCamera = false;
    float remaiDistance = 0;
    float mapLength = 0;
    float offsetPos_X = 0;
    float focusOffset_Y = 2.5f;
    Engine::Ref<CharacterRun> characterRun;
    Engine::Ref<Engine::GameObject> gravityLineUp, gravityLineDown, bgEffect;
    Engine::Ref<::CameraControl> cameraControl;

    BR_COMPONENT(CameraFollow, Engine::Component, target, focusOffset_Y, characterRun,
                 gravityLineUp, gravityLineDown, bgEffect, cameraControl)

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void PlayGround(bool play);
    void UpdateFollow(float distanceForCamera);
    static void SetUpdate(bool canUpdate);
    static void SetDestination(Engine::Transform* trans, std::optional<float> fixedPosY,
                               bool immediately);
    void UpdateTarget(Engine::Vec3 target);
    static void ResetCamera(float pos, float angle);
    Engine::Task RotInCam();
    Engine::Task RotOutCam();
    // One round of shaking, or rounds for as long as the rig is active with `repeat`.
    Engine::Task Shake(float duration, float magnitude, bool repeat = false);
    void StaticCamera(Config::STATUS status, Engine::Vec3 targetPos, float time);
    void ShowEffectGravityLine(bool up);
    void ShowEffectBG(bool play);

    // The new rig position for this frame (the follow rule), without moving the rig.
    Engine::Vec3 NewPosition(float frameTime);
    std::optional<float> fixedHeight() const { return Y_FixPos; }
    // How far the drawn view is moved from the rig this frame: the target's drawn
    // (interpolated) pose less its physics pose, along the axes the rig is following.
    Engine::Vec3 DrawOffset() const;

private:
    void MoveRig();

    float angles = 4;
    float angleY = 179;
    float speedRot = 700;
    std::optional<float> Y_FixPos;
    bool beginPlay = false;
    float smoothTime = 0.03f;
    float yVelocity = 0;
    float speedMoveCameraFixed = 3;
    bool followingX_ = false, followingY_ = false;  // axes tied to the target this frame
    bool pinned_ = false;                           // held by a pin trigger, until it follows again
    int gameoverHandler_ = 0;
    Engine::Ref<Engine::Camera> camera_;  // the rig's drawing camera, found once
};

// Critically damped smoothing of `current` toward `target` (no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

}  // namespace Bontu::MainGame
