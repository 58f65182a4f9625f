/*
 * Ties one row to one saved option. UpdateOptionItem fills the row and keeps the option's name and
 * information text; a toggle then saves under that name, and the information button opens a popup
 * with that text.
 */
#include "game/gameui/OptionItemControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/OptionInfomationItem.h"
#include "game/model/GameManager.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::OptionItemControl)

void OptionItemControl::OnEnable() {
    if (wired_) return;
    wired_ = true;
    if (auto* t = optionToggle.get())
        t->onValueChanged.AddListener([this](bool) {
            if (auto* tg = optionToggle.get()) ToggleValueChanged(*tg);
        });
    if (auto* b = infoBtn.get()) b->onClick.AddListener([this] { OnClickInfo(); });
}

void OptionItemControl::UpdateOptionItem(const Model::Option& option,
                                         Engine::GameObject* popupParent) {
    // The label reads as words: "Auto_Retry" shows "Auto Retry".
    std::string label = option.name;
    std::replace(label.begin(), label.end(), '_', ' ');
    if (auto* t = nameOption.get()) t->SetText(label);
    // Set without notifying, since the listener would save the value under nameinfo, which still
    // holds its previous content here.
    if (auto* t = optionToggle.get()) t->SetIsOnWithoutNotify(option.on);
    if (auto* b = infoBtn.get()) b->gameObject()->SetActive(option.onBtn);
    info = option.info;
    content = popupParent;
    // Kept with its underscores, unlike the label, because SetOptionValue is given this name to
    // find the option.
    nameinfo = option.name;
}

void OptionItemControl::ToggleValueChanged(Engine::Toggle& toggle) {
    Model::GameManager::Instance().settingData.SetOptionValue(nameinfo, toggle.isOn);
}

void OptionItemControl::OnClickInfo() {
    const auto* sample = infoOptionItemlExample.get();
    auto* parent = content.get();
    // Both are needed: the template to copy and the parent handed over by UpdateOptionItem.
    if (!sample || !parent) {
        Engine::Log::Warning("options: no information popup \"" + infoOptionItemlExample.path +
                             "\"");
        return;
    }
    Engine::GameObject* popup = sample->Instantiate(parent);
    auto* item = popup ? popup->GetComponent<Bontu::game::OptionInfomationItem>() : nullptr;
    if (!item) return;
    if (auto* t = item->infoText.get()) t->SetText(info);
    if (auto* g = item->bg.get()) {
        g->color.a = 0;
        Engine::Tween::DOFade(*g, 1, 0.5f);
    }
    // Grows from the zero scale the popup takes in its own Awake; without this it would stay
    // invisible.
    Engine::Tween::DOScale(popup->transform(), 1.0f, 0.3f);
}

}  // namespace Bontu::GameUI
