#pragma once
// The ground sensor on a mode's body: grounded state from collision contacts, death
// on a hazard, and every frame rays below the character (ground far below, ground
// directly under it, ground ahead after leaving a contact).
#include "engine/core/Component.h"
#include "engine/physics/Physics2D.h"
#include "game/config/Event.h"
#include "game/maingame/character/CharacterControlBase.h"

namespace Bontu::MainGame {

class GroundCheckControl : public Engine::Component {
public:
    bool hitGround = false;
    bool fallDown = false;
    Engine::Vec2 upNormal{};
    float timeFall = 0;
    bool endgame = false;
    float dis = 0;
    float offsetSize = 0;
    bool checkOverlap = false;
    // Whether the long ray below that sets hitGround is cast each frame: only a body that
    // reads hitGround (the wave's) pays for it.
    bool watchGroundBelow = false;

    BR_COMPONENT(GroundCheckControl, Engine::Component, offsetSize, checkOverlap, watchGroundBelow)

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const Engine::Collision2D& c) override;
    void OnCollisionStay2D(const Engine::Collision2D& c) override;
    void OnCollisionExit2D(const Engine::Collision2D& c) override;

    bool grounded() const { return _grounded; }
    bool groundedPadding() const { return _groundedPadding; }
    // Ground more than 1.45 units away diagonally ahead and below; sets dis.
    bool CheckOutGround();

    int AddOnGroundedEvent(Config::Event<bool>::Handler h) {
        return OnGroundedEvent.Add(std::move(h));
    }
    void RemoveOnGroundedEvent(int id) { OnGroundedEvent.Remove(id); }
    using PaddingHandler = Config::Event<bool, const Engine::RaycastHit2D&>::Handler;
    int AddOnGroundedPaddingChanged(PaddingHandler h) {
        return OnGroundedPaddingChanged.Add(std::move(h));
    }
    void RemoveOnGroundedPaddingChanged(int id) { OnGroundedPaddingChanged.Remove(id); }

    CharacterControlBase* characterControl() const { return character.get(); }

    static constexpr float kDistance = 15;

protected:
    void SetGrounded(bool value);
    void SetGroundedPadding(bool value);

private:
    void KillOnHazard(const Engine::GameObject* other);
    bool HasGroundTag(const Engine::GameObject* other) const;
    // False when every contact faces the character from the gravity side (a ceiling).
    bool TouchesFromAbove(const Engine::Collision2D& collision) const;
    // True when the character was driven into a gap lower than itself, where the physics
    // can only squeeze it into the floor.
    bool IsSquashed(const Engine::Collision2D& collision) const;
    static constexpr float kSquashDepth = 0.1f;
    // Contacts whose normal leans more than 60 degrees toward gravity are ceilings.
    static constexpr float kCeilingDot = 0.5f;
    void UndersideRay();

    Engine::Ref<CharacterControlBase> character;
    Config::Event<bool> OnGroundedEvent;
    Config::Event<bool, const Engine::RaycastHit2D&> OnGroundedPaddingChanged;
    float distance = kDistance;
    bool _grounded = false;
    bool onColli = false;
    Engine::RaycastHit2D groundedPaddingHit{};
    bool _groundedPadding = false;
    Engine::Ref<Engine::CircleCollider2D> circleCollider;
    int endMapHandler_ = 0;
    bool registered_ = false;
};

}  // namespace Bontu::MainGame
