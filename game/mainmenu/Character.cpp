/*
 * Runs a demo character through the menu: each physics step moves it forward at the blue speed,
 * then acts by its mode. Jumping modes take off once onGround is set and more than maxTime has
 * passed since beginTime. Jump restarts that clock and OnGround draws the next wait. MoveCharacter
 * reports only take-offs, so a landing must come in as a call of OnGround(true).
 */
#include "game/mainmenu/Character.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/mainmenu/Avatar.h"

namespace Bontu::MainMenu {

BR_REGISTER_COMPONENT(Bontu::MainMenu::Character)

namespace {
// Without item data the speed is 0, which stops the forward motion and the wave's climb and dive
// alike.
float BlueSpeed() {
    const auto& items = Config::GameConfig::ItemDataConfig;
    return items ? items->speeds.blueSpeed : 0.0f;
}
float Now() { return static_cast<float>(Engine::Time::time()); }
}  // namespace

void Character::Start() {
    rb = GetComponent<Engine::Rigidbody2D>();
    beginTime = Now();
    SetUp();
}

// Modes given no maxTime here keep the field's present value until OnGround draws one.
void Character::SetUp() {
    auto* body2d = rb.get();
    switch (character) {
        case CHARACTER::CUBE:
        case CHARACTER::ROBOT:
        case CHARACTER::SPIDER:
            if (body2d) body2d->gravityScale = 8.9f;
            velocity = 22;
            break;
        case CHARACTER::SHIP:
            if (body2d) body2d->gravityScale = 2.5f;
            velocity = 25;
            maxTime = 1;
            break;
        case CHARACTER::UFO:
            if (body2d) body2d->gravityScale = 3.5f;
            velocity = 15;
            break;
        case CHARACTER::WAVE:
            if (body2d) body2d->gravityScale = 0;
            maxTime = 0.5f;
            // The wave starts downwards, and its first flip after half a second turns it up.
            sign = -1;
            break;
        case CHARACTER::BALL:
            break;
    }
}

void Character::FixedUpdate() {
    const float step = BlueSpeed() * Engine::Time::fixedDeltaTime();
    transform().Translate(Engine::Vec3{1, 0, 0} * step, Engine::Space::Self);
    MoveCharacter();
}

void Character::Jump() {
    beginTime = Now();
    // Replaces the whole velocity, so leftover fall speed does not weaken the jump. The x part is
    // 0 because FixedUpdate moves the transform forward itself.
    if (auto* body2d = rb.get()) body2d->SetVelocity({0, velocity});
}

void Character::PlayAnimation(const std::string& name) {
    if (auto* avatar = gameObject()->GetComponentInChildren<Avatar>())
        if (auto* s = avatar->skeleton.get()) s->SetAnimation(0, name, true);
}

void Character::MoveCharacter() {
    const float now = Now();
    auto* b = body.get();
    switch (character) {
        case CHARACTER::CUBE:
            if (onGround && !onAirRotate && now - beginTime > maxTime) {
                Jump();
                onAirRotate = true;
                // Makes the block below take a fresh start angle in this same step.
                beginRotator = false;
                OnGround(false);
                Config::EventsConfig::ParticleGround(false);
            }
            if (onAirRotate && b) {
                const float fixedNow = static_cast<float>(Engine::Time::fixedTime());
                if (!beginRotator) {
                    beginRotator = true;
                    float z = b->transform().eulerAngles().z;
                    z = std::fmod(z, 360.0f);
                    if (z < 0) z += 360;
                    // The spin starts from the nearest quarter turn, so small tilts do not add up
                    // over jumps: -100 becomes 260, then 270.
                    currentAngle = 90 * std::nearbyint(z / 90);  // halves to the even multiple
                    beginRotatorTime = fixedNow;
                } else {
                    currenttime = fixedNow - beginRotatorTime;
                    // Turns 180 degrees over timeRotation and then holds. From 90, the angle is 0
                    // at half that time and -90 from its end on.
                    const float turned = std::max(-180.0f, currenttime * -180 / timeRotation);
                    b->transform().SetEulerAngles({0, 0, currentAngle + turned});
                }
            }
            break;
        case CHARACTER::SHIP:
            break;
        case CHARACTER::BALL:
            // A fixed step, independent of the forward speed: 36 physics steps make a full turn.
            if (b) b->transform().Rotate({0, 0, -10}, Engine::Space::Self);
            break;
        case CHARACTER::UFO:
            if (onGround && now - beginTime > maxTime) {
                Jump();
                OnGround(false);
            }
            break;
        case CHARACTER::WAVE:
            if (now - beginTime > maxTime) {
                beginTime = now;
                sign = -sign;
                if (b) b->transform().SetEulerAngles({0, 0, sign < 0 ? -45.0f : 45.0f});
            }
            // Vertical and forward speed are equal, so the path runs at 45 degrees, the same as
            // the body's tilt.
            transform().Translate(Engine::Vec3{0, static_cast<float>(sign), 0} * BlueSpeed() *
                                      Engine::Time::fixedDeltaTime(),
                                  Engine::Space::Self);
            break;
        case CHARACTER::ROBOT:
        case CHARACTER::SPIDER:
            if (onGround && now - beginTime > maxTime) {
                Jump();
                OnGround(false);
                // OnGround(false) plays no animation, so the take-off one is started here.
                PlayAnimation(character == CHARACTER::ROBOT ? jump : "Fall loop");
            }
            break;
    }
}

// Draws a new wait at take-off and again at landing. The clock runs from the jump, so air time
// counts: a robot that lands after 0.8 seconds and draws 1.0 jumps again about 0.2 seconds later.
void Character::OnGround(bool onground) {
    switch (character) {
        case CHARACTER::CUBE:
        case CHARACTER::UFO:
            maxTime = Engine::Random::Range(0.3f, 1.0f);
            break;
        case CHARACTER::ROBOT:
            maxTime = Engine::Random::Range(0.6f, 1.5f);
            if (onground) PlayAnimation(run);
            break;
        case CHARACTER::SPIDER:
            maxTime = Engine::Random::Range(0.3f, 1.0f);
            if (onground) PlayAnimation("Walk");
            break;
        default:
            break;
    }
    onGround = onground;
    // Landing ends the cube's spin at whatever angle it has reached, and the next jump rounds that
    // angle.
    onAirRotate = !onground;
}

}  // namespace Bontu::MainMenu
