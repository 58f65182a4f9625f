#include "game/maingame/level/LevelColors.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Material.h"

BR_REGISTER_COMPONENT(LevelColors)

using Bontu::MainGame::ColorLevel;
using Bontu::MainGame::ColorMoveFinish;
using Engine::Color;

Engine::Material* MaterialColorData::Get() const {
    return material.empty() ? nullptr : Engine::Material::Get(material).get();
}

void LevelColors::Awake() { Instance = this; }

void LevelColors::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

MaterialColorData* LevelColors::Group(ColorType type) {
    switch (type) {
        case ColorType::background:
            return &background;
        case ColorType::ground:
            return &ground;
        case ColorType::line:
            return &line;
        case ColorType::obj:
            return &obj;
        case ColorType::deco:
            return &deco;
    }
    return nullptr;
}

void LevelColors::AddEase(ColorType type, Color target, std::shared_ptr<ColorEase> ease) {
    if (!ease) return;
    if (oldEasing && oldEasing->colorType == type && oldEasing->easeObject)
        oldEasing->easeObject->removed = true;
    oldEasing = std::make_shared<DataEasing>(DataEasing{type, ease});
    Color current = GetCurrentColor(type, target);
    UpdateEase(ease, type, current, target);
}

Color LevelColors::GetCurrentColor(ColorType type, Color target) {
    MaterialColorData* g = Group(type);
    if (!g) return Color::White();
    g->targetColor = target;
    g->finish = false;
    return g->currenColor;
}

void LevelColors::UpdateEase(std::shared_ptr<ColorEase> ease, ColorType type, Color current,
                             Color target) {
    // Replaces whatever drove this ease before.
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [&](const Running& r) { return r.ease == ease; }),
                   running_.end());
    running_.push_back({ease, type, current, target});
}

namespace {
Color Clamp01(Color c) {
    using Engine::Mathf::Clamp01;
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}
}  // namespace

void LevelColors::Update() {
    float dt = Engine::Time::deltaTime();
    // Eases start on the frame after they were added and finish once their time is up.
    auto list = running_;
    for (auto& r : list) {
        if (r.ease->removed) continue;
        r.ease->elapsed = std::min(r.ease->settings.Time, r.ease->elapsed + dt);
        MaterialColorData* g = Group(r.type);
        if (!g) continue;
        Color c = Clamp01(Color::Lerp(r.from, r.to, r.ease->Progress()));
        if (auto* m = g->Get()) m->SetColor("_Color", c);
        g->currenColor = c;
        g->timeLeft = r.ease->settings.Time - r.ease->elapsed;
        if (r.ease->Progress() >= 1) {
            g->finish = true;
            r.ease->removed = true;
        }
    }
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [](const Running& r) { return r.ease->removed; }),
                   running_.end());
}

void LevelColors::UpdateMat(MaterialColorData& mat, const ColorMoveFinish& col) {
    if (auto* m = mat.Get()) m->SetColor("_Color", col.targetColor);
    mat.currenColor = col.targetColor;
    mat.targetColor = col.targetColor;
    mat.finish = true;
    mat.timeLeft = 0;
}

void LevelColors::UpdateNow(const ColorLevel& color) {
    UpdateMat(background, color.background);
    UpdateMat(ground, color.ground);
    UpdateMat(line, color.line);
    UpdateMat(obj, color.obj);
    UpdateMat(deco, color.deco);
}

ColorLevel LevelColors::GetColor() const {
    auto snap = [](const MaterialColorData& m) {
        return ColorMoveFinish{m.currenColor, m.targetColor, m.finish, m.timeLeft};
    };
    return {snap(background), snap(ground), snap(line), snap(obj), snap(deco)};
}
