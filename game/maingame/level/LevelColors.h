#pragma once
// The level's five colour groups, each a shared material whose "_Color" tints every
// sprite of the group; eased changes started by colour triggers and instant jumps at
// level start and respawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"
#include "game/easing/EaseObject.h"

namespace Engine {
class Material;
}

// One colour group: its shared material and where its colour stands.
struct MaterialColorData {
    std::string material;  // path of the shared material
    Engine::Color currenColor = Engine::Color::White();
    Engine::Color targetColor = Engine::Color::White();
    bool finish = false;
    float timeLeft = 0;
    BR_FIELDS(material, currenColor, targetColor, finish, timeLeft)

    Engine::Material* Get() const;
};

class LevelColors : public Engine::Component {
public:
    enum class ColorType : int { background = 0, ground = 1, line = 2, obj = 3, deco = 4 };

    // The last change started, and for which group.
    struct DataEasing {
        ColorType colorType = ColorType::background;
        std::shared_ptr<Bontu::Easing::EaseObject> easeObject;
    };

    static inline LevelColors* Instance = nullptr;

    MaterialColorData background, ground, line, obj, deco;

    BR_COMPONENT(LevelColors, Engine::Component, background, ground, line, obj, deco)

    void Awake() override;
    void OnDestroy() override;

    void AddEase(ColorType type, Engine::Color target,
                 std::shared_ptr<Bontu::Easing::EaseObject> obj);
    Engine::Color GetCurrentColor(ColorType type, Engine::Color target);
    // Replaces obj's update and completion callbacks with the drive of one group.
    void UpdateEase(const std::shared_ptr<Bontu::Easing::EaseObject>& obj, ColorType type,
                    Engine::Color current, Engine::Color target);
    // Also ends every change still running, so it cannot paint over the new colours.
    void UpdateNow(const Bontu::MainGame::ColorLevel& color);
    void UpdateMat(MaterialColorData& mat, const Bontu::MainGame::ColorMoveFinish& col);
    Bontu::MainGame::ColorLevel GetColor() const;

    MaterialColorData* Group(ColorType type);

private:
    std::shared_ptr<DataEasing> oldEasing;
    std::vector<std::weak_ptr<Bontu::Easing::EaseObject>> started_;
};
