/*
 * Ties the settings widgets to the shared setting data and to three pop-up panels. Every enable
 * resets the pop-ups and copies the stored volumes and audio offset into the widgets; the first
 * one also attaches the listeners. After that, slider moves go straight into the setting data, and
 * the buttons show a panel through PopPanel, open the store page or ask the menu to close this
 * panel.
 */
#include "game/gameui/SettingControl.h"

#include "game/gameui/MainMenuControl.h"
#include "game/gameui/OptionControl.h"
#include "game/gameui/PopPanel.h"
#include "game/gameui/TutorialControl.h"
#include "game/model/GameManager.h"
#include "game/utilities/LinkOpener.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::SettingControl)

Model::SettingData& SettingControl::setting() const {
    return Model::GameManager::Instance().settingData;
}

void SettingControl::OnEnable() {
    if (!menuControl) menuControl = GetComponentInParent<MainMenuControl>(true);
    // A pop-up is handed over as three parts: panel object, frame and backdrop. Each part is
    // checked by itself, so an unassigned reference is passed on as null instead of being
    // dereferenced.
    PopPanel::Reset(tutorialControl ? tutorialControl->gameObject() : nullptr,
                    tutorialTrans ? &tutorialTrans->transform() : nullptr,
                    tutorialControl ? tutorialControl->bg.get() : nullptr);
    PopPanel::Reset(optionControl ? optionControl->gameObject() : nullptr,
                    optionTrans ? &optionTrans->transform() : nullptr,
                    optionControl ? optionControl->bg.get() : nullptr);
    PopPanel::Reset(calibrationControl ? calibrationControl->gameObject() : nullptr,
                    calibrationTrans ? &calibrationTrans->transform() : nullptr,
                    calibrationControl ? calibrationControl->bg.get() : nullptr);
    // Shown without writing: the listeners hear only the player's changes.
    if (auto* s = sfx.get()) s->SetValueWithoutNotify(setting().sfx);
    if (auto* m = music.get()) m->SetValueWithoutNotify(setting().music);
    ShowAudioOffset();
    // The refresh above runs on every enable, the wiring below just once: a second round of
    // AddListener would make one click or slider move act twice.
    if (wired_) return;
    wired_ = true;
    if (auto* b = closeBtn.get()) b->onClick.AddListener([this] { OnClickClose(); });
    if (auto* b = tutotialBtn.get()) b->onClick.AddListener([this] { OncLickTutorial(); });
    if (auto* b = optionBtn.get()) b->onClick.AddListener([this] { OnClickOption(); });
    if (auto* b = calibrationBtn.get())
        b->onClick.AddListener([this] { SetActiveCalibration(true); });
    if (auto* b = rateBtn.get())
        b->onClick.AddListener(
            [] { Utilities::LinkOpener::Open(Utilities::LinkOpener::StorePage()); });
    // The listener ignores the number it is given and reads the slider again through the
    // reference, so the check function gets the live widget, or is not called when the slider is
    // gone.
    if (auto* m = music.get())
        m->onValueChanged.AddListener([this](float) {
            if (auto* s = music.get()) MusicValueChangeCheck(*s);
        });
    if (auto* s = sfx.get())
        s->onValueChanged.AddListener([this](float) {
            if (auto* x = sfx.get()) SfxValueChangeCheck(*x);
        });
}

void SettingControl::OnClickClose() {
    // The menu does the hiding; when no menu was found on enable, the close button has no effect.
    if (auto* menu = menuControl.get()) menu->SetActiveSetingControl(false);
}

void SettingControl::SetActiveTutorial(bool value) {
    // Panel and backdrop come from the control, the frame from a separate object, so either half
    // can be null without the other. The tutorial calls this with false to close itself.
    auto* panel = tutorialControl ? tutorialControl->gameObject() : nullptr;
    auto* frame = tutorialTrans ? &tutorialTrans->transform() : nullptr;
    auto* backdrop = tutorialControl ? tutorialControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, backdrop) : PopPanel::Hide(panel, frame, backdrop);
}

void SettingControl::SetActiveOption(bool value) {
    auto* panel = optionControl ? optionControl->gameObject() : nullptr;
    auto* frame = optionTrans ? &optionTrans->transform() : nullptr;
    auto* backdrop = optionControl ? optionControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, backdrop) : PopPanel::Hide(panel, frame, backdrop);
}

void SettingControl::SetActiveCalibration(bool value) {
    auto* panel = calibrationControl ? calibrationControl->gameObject() : nullptr;
    auto* frame = calibrationTrans ? &calibrationTrans->transform() : nullptr;
    auto* backdrop = calibrationControl ? calibrationControl->bg.get() : nullptr;
    value ? PopPanel::Show(panel, frame, backdrop) : PopPanel::Hide(panel, frame, backdrop);
}

void SettingControl::ShowAudioOffset() {
    // The text is a snapshot of the setting: after the offset changes, this has to be called
    // again, or the panel enabled again, for the label to follow.
    if (auto* t = audioOffsetText.get())
        t->text = CalibrationControl::SignedMs(setting().audioOffsetMs);
}

void SettingControl::MusicValueChangeCheck(Engine::Slider& slider) {
    // The value goes through unscaled, and OnEnable copies the stored volume back the same way, so
    // slider and setting have to share one range.
    setting().UpdateMusic(slider.value);
}

void SettingControl::SfxValueChangeCheck(Engine::Slider& slider) {
    setting().UpdateSfx(slider.value);
}

}  // namespace Bontu::GameUI
