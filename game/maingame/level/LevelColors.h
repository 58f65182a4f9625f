#pragma once
// The level's five colour groups, each a shared material whose "_Color" tints every
// sprite of the group; eased changes started by colour triggers and instant jumps at
// level start and respawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/config/LevelState.h"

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

// The duration and curve of an eased change (linear: progress is elapsed / Time).
struct ColorEaseSettings {
    float Time = 1;
    BR_FIELDS(Time)
};

// A running eased change of one group.
struct ColorEase {
    ColorEaseSettings settings;
    float elapsed = 0;
    bool removed = false;
    float Progress() const { return settings.Time <= 0 ? 1.0f : elapsed / settings.Time; }
};

class LevelColors : public Engine::Component {
public:
    enum class ColorType : int { background = 0, ground = 1, line = 2, obj = 3, deco = 4 };

    // The last change started, and for which group.
    struct DataEasing {
        ColorType colorType = ColorType::background;
        std::shared_ptr<ColorEase> easeObject;
    };

    static inline LevelColors* Instance = nullptr;

    MaterialColorData background, ground, line, obj, deco;

    BR_COMPONENT(LevelColors, Engine::Component, background, ground, line, obj, deco)

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void AddEase(ColorType type, Engine::Color target, std::shared_ptr<ColorEase> obj);
    Engine::Color GetCurrentColor(ColorType type, Engine::Color target);
    void UpdateEase(std::shared_ptr<ColorEase> obj, ColorType type, Engine::Color current,
                    Engine::Color target);
    void UpdateNow(const Bontu::MainGame::ColorLevel& color);
    void UpdateMat(MaterialColorData& mat, const Bontu::MainGame::ColorMoveFinish& col);
    Bontu::MainGame::ColorLevel GetColor() const;

    MaterialColorData* Group(ColorType type);
    size_t runningEases() const { return running_.size(); }

private:
    struct Running {
        std::shared_ptr<ColorEase> ease;
        ColorType type;
        Engine::Color from, to;
    };
    std::vector<Running> running_;
    std::shared_ptr<DataEasing> oldEasing;
};
