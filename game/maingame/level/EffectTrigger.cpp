/*
 * Applies one effect switch to the character that enters, or to the background particles through
 * the camera rig. The character is looked up from the collider that entered, and anything without
 * one is ignored, whatever the mode. Boost and visibility are set on that character alone, while
 * the background effect belongs to the shared rig.
 */
#include "game/maingame/level/EffectTrigger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/maingame/character/CharacterControlBase.h"
#include "game/maingame/level/CameraFollow.h"

BR_REGISTER_COMPONENT(EffectTrigger)

using Bontu::MainGame::CameraFollow;
using Bontu::MainGame::CharacterControlBase;

void EffectTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    // The search includes parents, so a collider on a child object of the character counts too.
    auto* character = other.gameObject()->GetComponentInParent<CharacterControlBase>();
    if (!character) return;
    switch (effectMode) {
        case EFFECT::ENABLE:
            character->boost = true;
            break;
        case EFFECT::DISABLE:
            character->boost = false;
            break;
        case EFFECT::BG_EFFECT_ON: {
            // A cube or robot leaves the background effect as it stands; it does not switch it
            // off.
            auto mode = character->characterType;
            // No background particles for a cube or a robot.
            if (mode == Bontu::Config::CHARACTER::CUBE || mode == Bontu::Config::CHARACTER::ROBOT)
                break;
            if (CameraFollow::instance) CameraFollow::instance->ShowEffectBG(true);
            break;
        }
        case EFFECT::BG_EFFECT_OFF:
            if (CameraFollow::instance) CameraFollow::instance->ShowEffectBG(false);
            break;
        case EFFECT::SHOW:
            character->Show(true);
            break;
        case EFFECT::HIDE:
            character->Show(false);
            break;
        default: {
            // A value outside the list does nothing; said once.
            static bool warned = false;
            if (warned) break;
            warned = true;
            Engine::Log::Warning("EffectTrigger: unknown effect " +
                                 std::to_string(static_cast<int>(effectMode)) + " ignored");
        }
    }
}
