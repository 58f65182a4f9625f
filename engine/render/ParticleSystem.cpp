/*
 * Simulates particles held in one vector and draws them as screen-aligned squares. Update passes
 * the frame time to Simulate, which ages, moves and compacts the live particles before it advances
 * the cycle clock and emits new ones; Draw only reads the result. emitting_ governs automatic
 * emission, while playing_ stays set until the last particle has died, so a plain Stop lets the
 * effect run out. Emit stores positions in the axes chosen by simulationSpace and Draw picks its
 * matrix by the same field, so switching it while particles live makes them jump.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::ParticleSystem)

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Awake() {
    if (playOnAwake) {
        playing_ = emitting_ = true;
        time_ = 0;
    }
}

void ParticleSystem::Play(bool withChildren) {
    for (auto* p : Family(withChildren)) {
        // A running system is left alone, so repeated calls don't restart its cycle. One that is
        // stopping restarts from time 0 and keeps its live particles.
        if (p->playing_ && p->emitting_) continue;
        p->playing_ = p->emitting_ = true;
        p->time_ = 0;
        p->emitDebt_ = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (auto* p : Family(withChildren)) {
        // playing_ is left set here; Simulate clears it once no particles remain.
        p->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) {
            p->particles_.clear();
            p->playing_ = false;
        }
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (auto* p : Family(withChildren)) p->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    Transform& t = transform();
    const float baseAngle = std::atan2(direction.y, direction.x);
    // At maxParticles the rest of the request is dropped, not queued for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        float a = baseAngle + Random::Range(-spreadAngle, spreadAngle) * kDeg2Rad;
        Vec2 dir{std::cos(a), std::sin(a)};
        // The square root spreads particles evenly by area instead of crowding the centre: a
        // random value of 0.25 gives half the radius, which encloses a quarter of the area.
        float r = shapeRadius > 0 ? shapeRadius * std::sqrt(Random::Value()) : 0;
        Vec3 local{dir.x * r, dir.y * r, 0};
        float speed = Random::Range(startSpeed.x, startSpeed.y);
        // The lower limit keeps Draw's age / life from dividing by zero.
        p.life = std::max(0.001f, Random::Range(startLifetime.x, startLifetime.y));
        p.size = Random::Range(startSize.x, startSize.y);
        p.age = 0;
        p.color = startColor;
        if (simulationSpace == ParticleSpace::World) {
            p.position = t.TransformPoint(local);
            Vec3 v = t.TransformDirection({dir.x * speed, dir.y * speed, 0});
            p.velocity = {v.x, v.y};
        } else {
            p.position = local;
            p.velocity = dir * speed;
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitBursts(float from, float to) {
    // A cycle's start includes its own instant; later steps begin just after `from`.
    for (const auto& b : bursts)
        if (b.time <= to && (b.time > from || (from == 0 && b.time == 0))) Emit(b.count);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the live particles.
    const Vec2 g = Vec2{0, -9.81f} * gravityModifier;
    // Survivors are shifted down in place. w never passes i, so no unread particle is overwritten
    // and the order is kept.
    size_t w = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity += g * dt;
        p.position += Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
        particles_[w++] = p;
    }
    particles_.resize(w);
    // Comes after the movement, so particles from a direct Emit call still age and die in a system
    // that isn't playing.
    if (!playing_) return;
    if (emitting_) {
        float from = time_;
        time_ += dt;
        if (emissionEnabled) {
            // Fractions carry over between steps. At rate 10 and dt 0.016 each step adds 0.16, so
            // the seventh reaches 1.12, emits one particle and keeps 0.12.
            emitDebt_ += rateOverTime * dt;
            int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
            EmitBursts(from, time_);
        }
        if (time_ >= duration) {
            if (looping) {
                // With duration 1, a step from 0.98 to 1.02 wraps to 0.02, and bursts due from 0
                // to 0.02 fire in this same step. The lower limit on the divisor avoids fmod by
                // zero.
                time_ = std::fmod(time_, std::max(duration, 1e-3f));
                // Each cycle repeats its bursts, the ones already due included.
                if (emissionEnabled && time_ > 0) EmitBursts(0, time_);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

namespace {
// Keys must be in ascending time; outside their range the nearest end value holds. Size keys of 1
// at time 0 and 0 at time 1 give 0.75 at t = 0.25. Two keys at the same time make a step, the
// later one applying from that instant.
template <class K, class V, class Get>
V OverLife(const std::vector<K>& keys, float t, V def, Get get) {
    if (keys.empty()) return def;
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float f = span > 0 ? (t - keys[i - 1].time) / span : 0;
            V a = get(keys[i - 1]), b = get(keys[i]);
            if constexpr (std::is_same_v<V, Color>)
                return Color::Lerp(a, b, f);
            else
                return a + (b - a) * f;
        }
    return get(keys.back());
}
}  // namespace

void ParticleSystem::Draw(const RenderView& view) {
    if (particles_.empty()) return;
    const SpriteFrame* f = sprite.get();
    Material* mat = material.empty() ? Material::Default() : Material::Get(material).get();
    Rect uv = f ? f->uv : Rect{0, 0, 1, 1};
    Color tint = mat->color();
    // Local positions pass through the object's drawn transform first, then the view.
    Mat34 toScreen = simulationSpace == ParticleSpace::World
                         ? view.worldToScreen
                         : view.worldToScreen * RenderTransforms::Drawn(gameObject());
    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        float t = p.age / p.life;
        Color c = p.color * tint *
                  OverLife(colorOverLifetime, t, Color::White(),
                           [](const ParticleColorKey& k) { return k.color; });
        float size = p.size * OverLife(sizeOverLifetime, t, 1.0f,
                                       [](const ParticleSizeKey& k) { return k.size; });
        if (c.a <= 0 || size <= 0) continue;
        Vec3 s = toScreen.Point(p.position);
        // Only the centre is transformed, so the object's rotation and scale don't alter a
        // square's shape.
        float h = size * view.pixelsPerUnit * 0.5f;
        if (!view.Visible(s.x - h, s.y - h, s.x + h, s.y + h)) continue;
        int b = static_cast<int>(verts.size());
        verts.push_back({{s.x - h, s.y - h}, c, {uv.x, uv.y}});
        verts.push_back({{s.x + h, s.y - h}, c, {uv.x + uv.width, uv.y}});
        verts.push_back({{s.x + h, s.y + h}, c, {uv.x + uv.width, uv.y + uv.height}});
        verts.push_back({{s.x - h, s.y + h}, c, {uv.x, uv.y + uv.height}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
    }
    if (verts.empty()) return;
    Draw::Submit(Key(view), f ? f->texture : Draw::WhiteTexture(), mat->blend, verts.data(),
                 static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

}  // namespace Engine
