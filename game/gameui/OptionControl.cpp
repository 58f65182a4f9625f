/*
 * Rebuilds the option rows on every enable: the old ones are destroyed, then one is made from the
 * template for each saved option and filled by its OptionItemControl. Closing goes through the
 * settings panel.
 */
#include "game/gameui/OptionControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/OptionItemControl.h"
#include "game/gameui/SettingControl.h"
#include "game/model/GameManager.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::OptionControl)

void OptionControl::OnEnable() {
    if (!settingControl) settingControl = GetComponentInParent<SettingControl>(true);
    if (!wired_) {
        wired_ = true;
        if (auto* b = closeBtn.get()) b->onClick.AddListener([this] { OnClickClose(); });
    }
    auto* parent = content ? content->gameObject() : nullptr;
    if (!parent) return;
    // The copy keeps the loop valid while children are removed. Clearing comes before the template
    // check, so a missing template leaves an empty list.
    for (auto* child : std::vector<Engine::GameObject*>(parent->children())) Engine::Destroy(child);
    const auto* sample = optionItemExample.get();
    if (!sample) {
        Engine::Log::Warning("options: no row template \"" + optionItemExample.path + "\"");
        return;
    }
    for (const auto& option : Model::GameManager::Instance().settingData.options) {
        Engine::GameObject* row = sample->Instantiate(parent);
        if (!row) continue;
        row->name = option.name;
        // The row gets this panel as parent for its information popup, which so stays out of the
        // list of rows.
        if (auto* item = row->GetComponent<OptionItemControl>())
            item->UpdateOptionItem(option, gameObject());
    }
}

void OptionControl::OnClickClose() {
    if (auto* s = settingControl.get()) s->SetActiveOption(false);
}

}  // namespace Bontu::GameUI
