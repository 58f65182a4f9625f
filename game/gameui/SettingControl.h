/*
 * Holds the widget references of the settings panel and the calls that open and close its pop-ups.
 * Each pop-up is described by a pair: a control, which supplies the panel object and backdrop, and
 * a separate object, which supplies the frame. The calls that set a panel active are public so
 * that a pop-up can close itself through its parent, as TutorialControl does.
 */
#pragma once
// The settings panel: music and effect volumes (applied and saved as they move) and the
// buttons to the options list, the tutorial and the audio calibration, which pop up over it.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/gameui/CalibrationControl.h"
#include "game/gameui/OptionControl.h"
#include "game/gameui/TutorialControl.h"
#include "game/model/SettingData.h"

namespace Bontu::GameUI {

class MainMenuControl;

class SettingControl : public Engine::Component {
public:
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::Button> tutotialBtn;
    Engine::Ref<Engine::Button> optionBtn;
    Engine::Ref<Engine::Slider> music;
    Engine::Ref<Engine::Slider> sfx;
    Engine::Ref<OptionControl> optionControl;
    Engine::Ref<Engine::GameObject> optionTrans;
    Engine::Ref<TutorialControl> tutorialControl;
    Engine::Ref<Engine::GameObject> tutorialTrans;
    Engine::Ref<Engine::Button> rateBtn;
    Engine::Ref<Engine::Button> songBtn;
    Engine::Ref<Engine::Button> helpBtn;
    Engine::Ref<Engine::Button> calibrationBtn;
    Engine::Ref<Engine::Text> audioOffsetText;
    Engine::Ref<CalibrationControl> calibrationControl;
    Engine::Ref<Engine::GameObject> calibrationTrans;
    // The menu reference is not in this list; OnEnable looks it up among the parents when it is
    // empty.
    BR_COMPONENT(SettingControl, Engine::Component, bg, closeBtn, tutotialBtn, optionBtn, music,
                 sfx, optionControl, optionTrans, tutorialControl, tutorialTrans, rateBtn, songBtn,
                 helpBtn, calibrationBtn, audioOffsetText, calibrationControl, calibrationTrans)

    Engine::Ref<MainMenuControl> menuControl;
    // Hands out the game manager's own data, not a copy: a write through this reference changes
    // the settings of the whole game, even though the method is const.
    Model::SettingData& setting() const;

    void OnEnable() override;
    void OnClickClose();
    void OncLickTutorial() { SetActiveTutorial(true); }
    void OnClickOption() { SetActiveOption(true); }
    void SetActiveTutorial(bool value);
    void SetActiveOption(bool value);
    void SetActiveCalibration(bool value);
    void ShowAudioOffset();
    void MusicValueChangeCheck(Engine::Slider& slider);
    void SfxValueChangeCheck(Engine::Slider& slider);

private:
    // Set on the first enable and not cleared again, so the listeners stay attached through later
    // hiding and showing.
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
