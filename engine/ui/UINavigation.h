#pragma once
// Keyboard and controller navigation of the interface: the focused control, moving the
// focus to the nearest usable control in a direction, clicking the focused control, and
// the back action, which clicks the back or close button the screen on top registered,
// the Enter action, which clicks the screen's main button, and key shortcuts of buttons.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace Engine {

class Button;
class KeyShortcut;
class Selectable;

namespace UINavigation {
Selectable* Selected();
// showHighlight: draw the focus frame (keyboard and controller focus, not pointer focus).
void SetSelected(Selectable* s, bool showHighlight = true);
bool HighlightVisible();

// Controls the focus may go to: active, interactable, on screen and not covered.
std::vector<Selectable*> Candidates();
// The candidate nearest in a direction (dx, dy with y up) from `from`; nullptr if none.
Selectable* FindNext(const Selectable* from, int dx, int dy);
// An arrow or d-pad press: the focused control may use it (slider), else the focus moves;
// with no focus the control nearest the screen's centre takes it.
bool Move(int dx, int dy);
// Enter or the main button: clicks the focused control.
bool Submit();

// Back and close buttons. The most recently registered one that can be clicked now wins.
void RegisterBackButton(Button* b);
void UnregisterBackButton(Button* b);
// Escape or the back button: clicks the current back button; false when there is none.
bool Back();
// True when Back clicked a button during the current frame (game code that also reads
// Escape can leave the key alone then).
bool BackHandledThisFrame();
// Main buttons: Enter clicks the most recently registered one that can be clicked now
// when no focus is shown. Registering one also gives it the focus, without the frame.
void RegisterDefaultButton(Button* b);
void UnregisterDefaultButton(Button* b);
// Enter with no focus shown: clicks the current main button; false when there is none.
bool SubmitDefault();

// Key shortcuts: a press of the key clicks the most recently registered button of that key
// that can be clicked now. An arrow key used so moves no focus.
void RegisterShortcut(KeyShortcut* s);
void UnregisterShortcut(KeyShortcut* s);
// Clicks the buttons of the keys pressed this frame; the arrows of `left`, `right`, `up`
// and `down` are the interface's own and are cleared when a shortcut took them.
void RunShortcuts(bool& up, bool& down, bool& left, bool& right);
void Reset();
}  // namespace UINavigation

// Registers the Button on its object as a back or close button while enabled.
class BackButton : public Component {
    BR_COMPONENT(BackButton, Component)
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Registers the Button on its object as its screen's main button while enabled.
class DefaultButton : public Component {
    BR_COMPONENT(DefaultButton, Component)
public:
    void OnEnable() override;
    void OnDisable() override;
};

// Clicks the Button on its object when `key` ("RightArrow", "R", ...) is pressed and the
// button can be clicked.
class KeyShortcut : public Component {
    BR_COMPONENT(KeyShortcut, Component, key)
public:
    std::string key;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
