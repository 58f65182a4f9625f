#pragma once
// Small bright particles: emitted at a rate and in bursts from a point or circle in
// a cone around a direction, with a lifetime, speed, size, start colour, colour and
// size over their life, gravity, in world or local space. Play and Stop reach the
// particle systems below as well; Stop lets live particles finish unless it clears.
// Random values come from Engine::Random, so runs repeat.
#include <vector>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace Engine {

enum class ParticleSpace { Local = 0, World = 1 };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleBurst {
    float time = 0;
    int count = 10;
    BR_FIELDS(time, count)
};
struct ParticleColorKey {
    float time = 0;
    Color color = Color::White();
    BR_FIELDS(time, color)
};
struct ParticleSizeKey {
    float time = 0;
    float size = 1;
    BR_FIELDS(time, size)
};

class ParticleSystem : public Renderer {
    BR_COMPONENT(ParticleSystem, Renderer, duration, looping, playOnAwake, startLifetime,
                 startSpeed, startSize, startColor, gravityModifier, simulationSpace, maxParticles,
                 emissionEnabled, rateOverTime, bursts, direction, spreadAngle, shapeRadius,
                 colorOverLifetime, sizeOverLifetime, sprite, material)
public:
    float duration = 1;
    bool looping = true;
    bool playOnAwake = true;
    Vec2 startLifetime{1, 1};  // min, max seconds
    Vec2 startSpeed{2, 2};     // min, max units per second
    Vec2 startSize{0.1f, 0.1f};
    Color startColor = Color::White();
    float gravityModifier = 0;  // times the world gravity (0, -9.81)
    ParticleSpace simulationSpace = ParticleSpace::World;
    int maxParticles = 500;
    bool emissionEnabled = true;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    Vec2 direction{0, 1};                             // in the object's axes
    float spreadAngle = 25;                           // degrees either side of direction
    float shapeRadius = 0;                            // emitted from a circle of this radius
    std::vector<ParticleColorKey> colorOverLifetime;  // multiplies the start colour
    std::vector<ParticleSizeKey> sizeOverLifetime;    // multiplies the start size
    Asset<SpriteFrame> sprite;                        // plain squares when empty
    std::string material;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void SetEmissionEnabled(bool on) { emissionEnabled = on; }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_ && emissionEnabled; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation (Update does it with the frame time).
    void Simulate(float dt);

    void Awake() override;
    void Update() override;
    void Draw(const RenderView& view) override;

    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age, life, size;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<ParticleSystem*> Family(bool withChildren);
    std::vector<Particle> particles_;
    void EmitBursts(float from, float to);  // the bursts due in (from, to]
    float time_ = 0, emitDebt_ = 0;
    bool playing_ = false, emitting_ = false;
};

}  // namespace Engine
