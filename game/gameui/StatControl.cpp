/*
 * On its first enable, finds the menu, wires the close button and makes one row from a template
 * for each saved statistic, in stored order. Later enables return at once, so the rows keep the
 * figures of that first time.
 */
#include "game/gameui/StatControl.h"

#include "engine/core/Log.h"
#include "game/gameui/ItemStatControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/model/GameManager.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::StatControl)

void StatControl::OnEnable() {
    if (built_) return;
    built_ = true;
    if (!menuControl) menuControl = GetComponentInParent<MainMenuControl>(true);
    if (auto* b = closeBtn.get())
        b->onClick.AddListener([this] {
            if (auto* menu = menuControl.get()) menu->SetActiveStat(false);
        });
    InitData();
}

void StatControl::InitData() {
    auto& game = Model::GameManager::Instance().gameData;
    game.GetStar();
    auto* parent = contentItemStat ? contentItemStat->gameObject() : nullptr;
    const auto* sample = itemStatControlSample.get();
    // The list stays empty in this case, and enabling again does not retry, since the built flag
    // is already set.
    if (!parent || !sample) {
        Engine::Log::Warning("statistics: no row template \"" + itemStatControlSample.path + "\"");
        return;
    }
    int n = 0;
    for (const auto& row : game.starData) {
        Engine::GameObject* item = sample->Instantiate(parent);
        // Counting starts at 0, so the first row takes colol_1 and the second color_2. A row that
        // could not be filled still counts.
        if (auto* c = item ? item->GetComponent<ItemStatControl>() : nullptr)
            c->SetUp(row.name, row.parameter, n % 2 == 0 ? colol_1 : color_2);
        ++n;
    }
}

}  // namespace Bontu::GameUI
