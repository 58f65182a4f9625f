/*
 * Turns a group and item into a skin name, puts that skin on a skeleton and colours its slots by
 * mode. Wear and the paint functions work independently on the skeleton they are given; the slot
 * names come from Config::CharacterModels, and without that registry painting does nothing.
 */
#include "game/maingame/character/CharacterSkin.h"

#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/CharacterModels.h"
#include "game/model/SaturatingAdd.h"

namespace Bontu::MainGame::CharacterSkin {

namespace {
struct SlotLists {
    std::vector<std::string> glow, color1, color2;
};

// The slot names of a mode, or nothing without a registry or for an unknown mode.
bool SlotsOf(int mode, SlotLists& out) {
    auto* m = Config::CharacterModels::instance;
    if (!m || mode < 0 || mode > 6) return false;
    // Modes 0 to 4 share one slot name per colour, wrapped here as lists of one, while 5 and 6
    // have full lists of their own.
    if (mode <= 4)
        out = {{m->glow}, {m->color_1}, {m->color_2}};
    else if (mode == 5)
        out = {m->robot_glow, m->robot_color1, m->robot_color2};
    else
        out = {m->spider_glow, m->spider_color1, m->spider_color2};
    return true;
}

void PaintAll(Engine::Skeleton* skeleton, const std::vector<std::string>& slots, Engine::Color c) {
    for (const auto& name : slots) skeleton->SetSlotColor(name, c);
}
}  // namespace

std::string SkinName(const Model::_Character& group, int item) {
    // Item 0 of a group named "cube" gives "cube_1".
    return group.name + "_" + std::to_string(Model::SaturatingAdd(item, 1));
}

bool Wear(Engine::Skeleton* skeleton, const std::string& skin) {
    if (!skeleton) return false;
    const auto& data = skeleton->data();
    if (data.FindSkin(skin)) return skeleton->SetSkin(skin);
    // The fallback is the first skin not called "default"; a skeleton holding just that one counts
    // as having none.
    const Engine::SkeletonData::Skin* first = nullptr;
    for (const auto& s : data.skins)
        if (s.name != "default") {
            first = &s;
            break;
        }
    static std::set<std::pair<std::string, std::string>> reported;
    // emplace reports true only for a new pair, so repeated calls with the same missing skin stay
    // quiet.
    if (reported.emplace(data.source, skin).second)
        Engine::Log::Warning("skeleton " + data.source + ": no skin \"" + skin + "\"; " +
                             (first ? "wearing \"" + first->name + "\"" : "it has none"));
    return first && skeleton->SetSkin(first->name);
}

void Paint(Engine::Skeleton* skeleton, int mode, Engine::Color glow, Engine::Color color1,
           Engine::Color color2) {
    SlotLists slots;
    if (!skeleton || !SlotsOf(mode, slots)) return;
    // The order matters if a slot is listed under two colours: the later call decides.
    PaintAll(skeleton, slots.glow, glow);
    PaintAll(skeleton, slots.color1, color1);
    PaintAll(skeleton, slots.color2, color2);
}

void PaintGlow(Engine::Skeleton* skeleton, int mode, Engine::Color glow) {
    SlotLists slots;
    if (skeleton && SlotsOf(mode, slots)) PaintAll(skeleton, slots.glow, glow);
}

}  // namespace Bontu::MainGame::CharacterSkin
