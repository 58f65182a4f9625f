/*
 * Writes one level's figures into the statistics panel's text fields. UpdateData copies them as
 * they are at the call, so a later change shows only after another call. The OK button asks the
 * enclosing level select to hide the panel.
 */
#include "game/gameui/LevelStat.h"

#include "game/gameui/LevelSelectControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LevelStat)

void LevelStat::Awake() {
    if (wired_) return;
    wired_ = true;
    if (okBtn)
        okBtn->onClick.AddListener([this] {
            // Read at the click, because the pointer may still be null when the listener is added.
            if (selectControl) selectControl->SetActiveLevelStat(false);
        });
}

void LevelStat::OnEnable() {
    if (!selectControl) selectControl = GetComponentInParent<LevelSelectControl>(true);
}

void LevelStat::UpdateData(const Model::leveldata& leveldata) {
    if (nameText) nameText->SetText(leveldata.name);
    if (totalAttemptsText)
        totalAttemptsText->SetText("Total Attempts: " + std::to_string(leveldata.totalAttempt));
    if (totalJumpsText)
        totalJumpsText->SetText("Total Jumps: " + std::to_string(leveldata.totalJump));
    if (normaltext) normaltext->SetText("Normal: " + std::to_string(leveldata.normalMode) + "%");
    if (practiceText)
        practiceText->SetText("Practice: " + std::to_string(leveldata.practiceMode) + "%");
}

}  // namespace Bontu::GameUI
