/*
 * Sets the shared click lock on enter or press and clears it on exit, with locked_ noting that
 * this component set it.
 */
#include "game/gameui/LockButton.h"

#include "game/config/EventsConfig.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LockButton)

using Config::EventsConfig;

void LockButton::OnPointerEnter(const Engine::PointerEventData&) {
    locked_ = true;
    EventsConfig::LockClick(true);
}

void LockButton::OnPointerExit(const Engine::PointerEventData&) {
    locked_ = false;
    EventsConfig::LockClick(false);
}

void LockButton::OnPointerDown(const Engine::PointerEventData&) {
    locked_ = true;
    EventsConfig::LockClick(true);
}

void LockButton::OnDisable() {
    // Disabling may come without an exit event, so a lock set here is released here.
    if (locked_) EventsConfig::LockClick(false);
    locked_ = false;
}

}  // namespace Bontu::GameUI
