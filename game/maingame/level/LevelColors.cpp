/*
 * Recolours the groups by writing "_Color" on their shared materials, either gradually or at once.
 * A gradual change enters through AddEase, which records the target and hands the ease to
 * UpdateEase; the callbacks set there move the group's record and material together until
 * completion marks the group finished. UpdateNow is the instant path: it ends the eases kept in
 * started_ before it paints, because both paths write the same records.
 */
#include "game/maingame/level/LevelColors.h"

#include "engine/render/Material.h"
#include "game/easing/Ease.h"
#include "game/easing/EasingManager.h"

BR_REGISTER_COMPONENT(LevelColors)

using Bontu::Easing::Ease;
using Bontu::Easing::EaseObject;
using Bontu::Easing::EasingManager;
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

void LevelColors::AddEase(ColorType type, Color target, std::shared_ptr<EaseObject> ease) {
    if (!ease) return;
    // A new change for the group changed last replaces that change; one for another group leaves
    // it running.
    if (oldEasing && oldEasing->colorType == type && oldEasing->easeObject)
        EasingManager::RemoveEaseObject(*oldEasing->easeObject);
    oldEasing = std::make_shared<DataEasing>(DataEasing{type, ease});
    // The start is the shade on show, so a change cut short halfway continues from there without a
    // jump.
    Color current = GetCurrentColor(type, target);
    UpdateEase(ease, type, current, target);
}

// This also writes: it stores the new target and marks the group unfinished. A type outside the
// enum yields white.
Color LevelColors::GetCurrentColor(ColorType type, Color target) {
    MaterialColorData* g = Group(type);
    if (!g) return Color::White();
    g->targetColor = target;
    g->finish = false;
    return g->currenColor;
}

void LevelColors::UpdateEase(const std::shared_ptr<EaseObject>& ease, ColorType type, Color current,
                             Color target) {
    if (!ease) return;
    Engine::Ref<LevelColors> self(this);
    ease->OnUpdate = std::make_shared<std::vector<Bontu::Easing::EaseCallback>>();
    ease->OnComplete = std::make_shared<std::vector<Bontu::Easing::EaseCallback>>();
    // The callbacks outlive this call, so they look the component up again on each run; once it is
    // gone, the ease removes itself.
    ease->SetOnUpdate([self, type, current, target](EaseObject& e) {
        LevelColors* colors = self.get();
        MaterialColorData* g = colors ? colors->Group(type) : nullptr;
        if (!g) {
            e.Remove();
            return;
        }
        Color c = Ease::EaseColor(e, current, target);
        if (auto* m = g->Get()) m->SetColor("_Color", c);
        g->currenColor = c;
        // Duration less elapsed time: 2 with 0.5 gone leaves 1.5.
        g->timeLeft = e.EaseSettings().Time - e.Time();
    });
    ease->SetOnComplete([self, type](EaseObject&) {
        if (LevelColors* colors = self.get())
            if (MaterialColorData* g = colors->Group(type)) g->finish = true;
    });
    // Dropping ended eases here keeps the list from growing with each colour change.
    std::erase_if(started_, [](const auto& w) { return w.expired(); });
    started_.push_back(ease);
}

void LevelColors::UpdateMat(MaterialColorData& mat, const ColorMoveFinish& col) {
    if (auto* m = mat.Get()) m->SetColor("_Color", col.targetColor);
    mat.currenColor = col.targetColor;
    mat.targetColor = col.targetColor;
    mat.finish = true;
    mat.timeLeft = 0;
}

void LevelColors::UpdateNow(const ColorLevel& color) {
    for (const auto& w : started_)
        if (auto e = w.lock()) {
            // Frozen as well: a change queued this frame would still enter the table.
            e->SetActive(false);
            EasingManager::RemoveEaseObject(*e);
        }
    started_.clear();
    oldEasing.reset();
    UpdateMat(background, color.background);
    UpdateMat(ground, color.ground);
    UpdateMat(line, color.line);
    UpdateMat(obj, color.obj);
    UpdateMat(deco, color.deco);
}

// Returns copies, so later eases do not alter a stored result. The braces fill by position and
// must keep the group order.
ColorLevel LevelColors::GetColor() const {
    auto snap = [](const MaterialColorData& m) {
        return ColorMoveFinish{m.currenColor, m.targetColor, m.finish, m.timeLeft};
    };
    return {snap(background), snap(ground), snap(line), snap(obj), snap(deco)};
}
