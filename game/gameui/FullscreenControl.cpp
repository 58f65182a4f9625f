/*
 * Keeps one instance that toggles the window mode on F11 and stores the result in the game
 * settings, from which Start restores it.
 */
#include "game/gameui/FullscreenControl.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/model/GameManager.h"
#include "game/utilities/PersistentInstance.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::FullscreenControl)

void FullscreenControl::Awake() { duplicate_ = !Utilities::KeepFirstInstance(this, instance); }

void FullscreenControl::Start() {
    // The saved choice; a window opened fullscreen from the command line stays so.
    if (Model::GameManager::Instance().settingData.fullscreen && !Engine::Platform::IsFullscreen())
        Engine::Platform::SetFullscreen(true);
}

void FullscreenControl::Update() {
    if (Engine::Input::GetKeyDown(Engine::Input::Key::F11)) Toggle();
}

void FullscreenControl::Toggle() {
    const bool on = !Engine::Platform::IsFullscreen();
    // A failed switch returns here, so the stored setting keeps matching the window's real mode.
    if (!Engine::Platform::SetFullscreen(on)) return;
    auto& setting = Model::GameManager::Instance().settingData;
    setting.fullscreen = on;
    setting.Save();
}

void FullscreenControl::OnDestroy() {
    // A duplicate must leave the shared pointer alone, since it still refers to the first
    // instance, which goes on running.
    if (!duplicate_ && instance == this) instance = nullptr;
}

}  // namespace Bontu::GameUI
