#pragma once
// A row of identical picture tiles that scroll left by themselves and wrap around: the
// far background picture, or a floor or ceiling band.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/render/SpriteRenderer.h"
#include "game/maingame/level/ChildBackground.h"

namespace Bontu::MainGame {

class BackGroundControl : public Engine::Component {
public:
    std::vector<Engine::Vec2> startPos;
    std::vector<Engine::Ref<ChildBackground>> bgrounds;
    TYPE_BACKGROUND mode = TYPE_BACKGROUND::BACKGROUND;
    Engine::Ref<Engine::SpriteRenderer> background;
    Engine::Ref<Engine::SpriteRenderer> ground;
    Engine::Asset<Engine::Template> bgSample;
    Engine::Ref<Engine::GameObject> transParent;
    float speedBg = 0.75f;
    int numberBg = 3;
    float speedRun = 0;

    BR_COMPONENT(BackGroundControl, Engine::Component, mode, background, ground, bgSample,
                 transParent, speedBg, numberBg)

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateBackGround();
    void Play(bool onPlay);
    void SetPos(Engine::Vec3 pos);
    Engine::Vec3 GetCurrentPos() const;
    void RotBG();
    float getSize() const;

private:
    int speedHandler_ = 0;
};

}  // namespace Bontu::MainGame
