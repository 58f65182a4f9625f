/*
 * Places two marker lines around a reference point and writes the corridor they stand for into the
 * mode portal on the parent object. ResetOffset puts the point at this object's x and z with
 * height 0, and UpdateOffset shifts its height. Neither moves a line or touches the portal until
 * UpadteLine runs.
 */
#include "game/maingame/portal/DrawLinePortal.h"

#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "game/maingame/portal/ChangeCharaterPortal.h"
#include "game/maingame/portal/PortalCorridor.h"

BR_REGISTER_COMPONENT(DrawLinePortal)

void DrawLinePortal::Start() {
    for (auto* line : {top.get(), bot.get()})
        if (line) line->SetActive(false);
}

void DrawLinePortal::ResetOffset() {
    Engine::Vec3 p = transform().position();
    targetPos = {p.x, 0, p.z};
}

void DrawLinePortal::UpdateOffset(float sign) { targetPos.y += sign; }

void DrawLinePortal::UpadteLine() {
    for (auto* line : {&top, &bot}) {
        if (*line) continue;
        std::string error;  // no "line" template: a bare marker object
        auto sample = Engine::Resources::LoadTemplate("line", &error);
        Engine::GameObject* made = sample ? sample->Instantiate(gameObject()) : nullptr;
        if (!made) made = Engine::World::Get().CreateObject("line", gameObject());
        *line = made;
    }
    auto* portal = gameObject()->parent()
                       ? gameObject()->parent()->GetComponent<Bontu::GameUI::ChangeCharaterPortal>()
                       : nullptr;
    // With no mode portal on the parent, the lines exist by now but are not positioned.
    if (!portal) return;
    auto size = Bontu::GameUI::CorridorSizeFor(static_cast<int>(portal->portal));
    Engine::Vec3 half{0, size.h / 2, 0};
    top->transform().SetPosition(targetPos + half);
    bot->transform().SetPosition(targetPos - half);
    for (auto* line : {top.get(), bot.get()}) line->transform().SetEulerAngles({0, 0, 0});
    // A ship portal (height 10, locked) with its centre at y = 5 gives floor -1.25, camera 5 and
    // ceiling 11.25.
    auto c = Bontu::GameUI::CorridorAt(targetPos.y, size.h, size.lock_y);
    portal->groundFix = {c.limitYMin, c.fixedPosition, c.limitYMax, c.lock_y};
}
