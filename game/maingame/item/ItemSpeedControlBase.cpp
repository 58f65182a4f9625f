/*
 * Stores the new speed in the level state before raising ChangeSpeed, so listeners can already
 * read it there. The event is raised even without level data.
 */
#include "game/maingame/item/ItemSpeedControlBase.h"

#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/portal/PortalMode.h"

namespace Bontu::MainGame {

BR_REGISTER_COMPONENT(Bontu::MainGame::ItemSpeedControlBase)

void ItemSpeedControlBase::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (!PortalCharacter(other)) return;
    if (Config::GameConfig::levesldata)
        Config::GameConfig::levesldata->currentSpeed = SpeedOf(speed);
    Config::EventsConfig::ChangeSpeed(speed);
}

}  // namespace Bontu::MainGame
