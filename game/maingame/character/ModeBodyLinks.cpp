/*
 * Pairs the subscriptions of a mode's body so that they are added and dropped together, and offers
 * two stateless helpers for turning it. The owner calls Connect, then Disconnect before it goes;
 * connected_ makes a repeated Disconnect harmless.
 */
#include "game/maingame/character/ModeBodyLinks.h"

#include "game/config/EventsConfig.h"

namespace Bontu::MainGame {

using Config::EventsConfig;

void ModeBodyLinks::Connect(Engine::Component& body, std::function<void(bool)> onGrounded,
                            std::function<void()> onGameover) {
    // Connecting again would overwrite the stored handler ids, after which the old handlers could
    // no longer be removed.
    Disconnect();
    sensor_ = body.GetComponent<GroundCheckControl>();
    if (auto* s = sensor_.get()) groundedHandler_ = s->AddOnGroundedEvent(std::move(onGrounded));
    gameoverHandler_ = EventsConfig::AddGameoverEvent(std::move(onGameover));
    connected_ = true;
}

void ModeBodyLinks::Disconnect() {
    if (!connected_) return;
    if (auto* s = sensor_.get()) s->RemoveOnGroundedEvent(groundedHandler_);
    EventsConfig::RemoveGameoverEvent(gameoverHandler_);
    connected_ = false;
}

Engine::Transform& ModeBodyLinks::Turning(const CharacterControlBase* character,
                                          const Engine::Component& body) {
    if (character)
        if (auto* b = character->body.get()) return b->transform();
    return body.transform();
}

float ModeBodyLinks::Mirror(const CharacterControlBase* character) {
    return character && character->transform().lossyScale().y < 0 ? -1.0f : 1.0f;
}

}  // namespace Bontu::MainGame
