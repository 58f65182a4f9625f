#pragma once
// Holds the background, ceiling and floor rows, keeps them with the camera and slides the
// floor and ceiling to the band the current vehicle mode asks for.
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/maingame/level/BackGroundControl.h"

namespace Bontu::MainGame {

class GroundControl : public Engine::Component {
public:
    static inline GroundControl* instance = nullptr;

    Engine::Ref<BackGroundControl> background, groundTop, groundBot;
    float speedMove = 10;
    float distandUp = 3;
    float topHeight = 9;
    GameUI::GroundFix groundFix;

    BR_COMPONENT(GroundControl, Engine::Component, background, groundTop, groundBot, speedMove,
                 distandUp, topHeight)

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Applies a band; the record is changed (a hidden ceiling's limit is raised).
    void UpdateGround(GameUI::GroundFix& groundFix, bool immediately);
    void UpdatePosByCamera(Engine::Vec3 p);
    void Play(bool play);

private:
    // The solid part of each band (its rigid body's object) keeps its x while the camera
    // moves less than kBandSlack from where it was last centred: a collider that moves
    // every step makes the physics pair it again with everything it spans.
    static constexpr float kBandSlack = 20;
    void PlaceBands(float cameraX);
    Engine::Task HideTopAfter(float seconds);
    std::vector<Engine::Ref<Engine::GameObject>> bands_;
    float bandX_ = 0;
    int positionHandler_ = 0;
    Engine::TaskHandle hideTask_;
};

}  // namespace Bontu::MainGame
