#pragma once
// Keyboard and controller navigation of the interface: the focused control, moving the
// focus to the nearest usable control in a direction, clicking the focused control, and
// the back action, which clicks the back or close button the screen on top registered.
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class Button;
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
void Reset();
}  // namespace UINavigation

// Registers the Button on its object as a back or close button while enabled.
class BackButton : public Component {
    BR_COMPONENT(BackButton, Component)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
