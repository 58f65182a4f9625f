/*
 * Passes a press on the swatch to its painting panel as an id, and keeps the marker's state only
 * in the marker object and its sprite, where the two queries read it back.
 */
#include "game/gameui/ColorItemControl.h"

#include "game/gameui/CharactersGroupControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ColorItemControl)

void ColorItemControl::OnEnable() {
    // A second pass would add a second listener, and one press would then be reported twice.
    if (wired_) return;
    wired_ = true;
    if (auto* b = selectBtn.get()) b->onClick.AddListener([this] { OnSelect(); });
}

void ColorItemControl::OnSelect() {
    if (auto* p = paintingCharacterControl.get()) p->OnSelect(id);
}

void ColorItemControl::ShowMarker(bool full) {
    auto* marker = select.get();
    if (!marker) return;
    marker->sprite = full ? selectIcon : unSelectIcon;
    marker->gameObject()->SetActive(true);
}

void ColorItemControl::HideMarker() {
    if (auto* marker = select.get()) marker->gameObject()->SetActive(false);
}

bool ColorItemControl::markerShown() const {
    auto* marker = select.get();
    return marker && marker->gameObject()->activeSelf();
}

bool ColorItemControl::markerFull() const {
    auto* marker = select.get();
    // Paths are compared, so full and faint can be told apart only while the two icons have
    // different paths.
    return markerShown() && marker->sprite.path == selectIcon.path;
}

}  // namespace Bontu::GameUI
