#pragma once
// The pause panel: level name and best results, volume sliders, the automatic retry and
// checkpoint options, the progress-bar switch, and the resume, practice, restart and menu
// buttons.
#include "engine/core/Component.h"
#include "engine/render/Draw.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Bontu::GameUI {

class MainGameControl;

class PauseGameControl : public Engine::Component {
public:
    // The HUD above this panel, found when the panel fills itself; it outlives the panel.
    MainGameControl* mainGameControl = nullptr;
    Engine::Ref<Engine::Text> nameText;
    Engine::Ref<Engine::Toggle> autoRetryToggle;
    Engine::Ref<Engine::Toggle> autoCheckpointToggle;
    Engine::Ref<Engine::Toggle> progressBarToggle;
    Engine::Ref<Engine::Slider> practiceModeSlider;
    Engine::Ref<Engine::Slider> normalModeSlider;
    Engine::Ref<Engine::Slider> musicSlider;
    Engine::Ref<Engine::Slider> sfxSlider;
    Engine::Ref<Engine::Button> qz_practiceBtn;
    Engine::Ref<Engine::Button> qz_playBtn;
    Engine::Ref<Engine::Button> qz_menuBtn;
    // Restarts the level in the same mode (also the R key).
    Engine::Ref<Engine::Button> qz_replayBtn;
    Engine::Ref<Engine::Text> practiceModeText;
    Engine::Ref<Engine::Text> normalModeText;
    Engine::Ref<Engine::Image> practiceIcon;
    Engine::Asset<Engine::SpriteFrame> normal;
    Engine::Asset<Engine::SpriteFrame> practice;
    Engine::Ref<Engine::GameObject> iconPracticleMode;
    // The practice button's caption: the mode the button switches to.
    Engine::Ref<Engine::Text> practiceCaption;
    // The frame that pops in when the panel opens (optional).
    Engine::Ref<Engine::RectTransform> frame;

    BR_COMPONENT(PauseGameControl, Engine::Component, nameText, autoRetryToggle,
                 autoCheckpointToggle, progressBarToggle, practiceModeSlider, normalModeSlider,
                 musicSlider, sfxSlider, qz_practiceBtn, qz_playBtn, qz_menuBtn, practiceModeText,
                 normalModeText, practiceIcon, normal, practice, iconPracticleMode, frame,
                 qz_replayBtn, practiceCaption)

    void Awake() override;
    void OnEnable() override;

    void UpdateData();
    // Resumes play: music, panel, click lock and time scale.
    void Play();
    void OnPlay();
    void OnPractice();
    void OnMenu();
    void OnReplay();

private:
    void Wire();
    // The practice button's sprite and caption for the mode it would switch to.
    void ShowPracticeButton();
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
