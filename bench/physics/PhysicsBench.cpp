// One fixed step of a level of 3,000 static blocks and spikes with one box sliding
// through it, through the engine layer and, side by side, in raw Box2D; and a ray cast.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

using namespace Engine;

namespace {

constexpr int kFloor = 2000, kCeiling = 500, kSpikes = 500;
constexpr float kRun = 1990;

struct Piece {
    std::vector<Vec2> points;  // world space
};

// Floor blocks along y = 0, a ceiling row above with spikes hanging from it.
std::vector<Piece> Level() {
    std::vector<Piece> out;
    auto box = [](float x, float y) {
        return Piece{{{x - 0.5f, y - 0.5f},
                      {x + 0.5f, y - 0.5f},
                      {x + 0.5f, y + 0.5f},
                      {x - 0.5f, y + 0.5f}}};
    };
    for (int i = 0; i < kFloor; ++i) out.push_back(box(i + 0.5f, -0.5f));
    for (int i = 0; i < kCeiling; ++i) out.push_back(box(i * 4 + 0.5f, 6.5f));
    for (int i = 0; i < kSpikes; ++i) {
        float x = i * 4 + 0.5f;
        out.push_back(Piece{{{x - 0.5f, 6}, {x, 5.2f}, {x + 0.5f, 6}}});
    }
    return out;
}

struct EngineLevel {
    GameObject* root = nullptr;
    EngineLevel() {
        World::Get().Reset();
        int ground = Layers::NameToLayer("ground");
        int n = 0;
        for (auto& p : Level()) {
            auto* o = World::Get().CreateObject(n < kFloor + kCeiling ? "Block" : "Spike");
            o->layer = ground;
            o->tag = n < kFloor + kCeiling ? "ground" : "trap";
            o->AddComponent<PolygonCollider2D>()->points = p.points;
            ++n;
        }
        root = World::Get().CreateObject("Root");
        auto* box = World::Get().CreateObject("Box", root);
        box->transform().SetPosition({2, 0.5f, 0});
        box->layer = Layers::NameToLayer("Player");
        box->AddComponent<Rigidbody2D>()->constraints = RigidbodyConstraints2D::FreezeRotation;
        box->AddComponent<BoxCollider2D>();
        for (int i = 0; i < 20; ++i) Physics2D::Simulate(Time::kFixedStep);
    }
    ~EngineLevel() { World::Get().Reset(); }
    void Step() {
        auto& t = root->transform();
        float x = t.position().x;
        t.SetPosition({x > kRun ? 0.0f : x + 0.2f, 0, 0});
        Physics2D::Simulate(Time::kFixedStep);
    }
};

void BM_EngineFixedStep(benchmark::State& state) {
    EngineLevel level;
    for (auto _ : state) level.Step();
}
BENCHMARK(BM_EngineFixedStep);

// The same bodies stepped in Box2D directly: one static body per piece, the box moved
// by setting its transform, the same iterations and no sleeping.
void BM_RawBox2DFixedStep(benchmark::State& state) {
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(false);
    for (auto& p : Level()) {
        b2BodyDef def;
        b2Body* b = world.CreateBody(&def);
        std::vector<b2Vec2> pts;
        for (Vec2 v : p.points) pts.push_back({v.x, v.y});
        b2PolygonShape shape;
        shape.Set(pts.data(), static_cast<int32>(pts.size()));
        b->CreateFixture(&shape, 0);
    }
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {2, 0.5f};
    def.fixedRotation = true;
    b2Body* box = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    box->CreateFixture(&shape, 1);
    for (int i = 0; i < 20; ++i) world.Step(Time::kFixedStep, 8, 3);
    float rootX = 0, offset = box->GetPosition().x;
    for (auto _ : state) {
        rootX = rootX > kRun ? 0.0f : rootX + 0.2f;
        b2Vec2 p = box->GetPosition();
        box->SetTransform({rootX + offset, p.y}, box->GetAngle());
        world.Step(Time::kFixedStep, 8, 3);
        offset = box->GetPosition().x - rootX;
    }
}
BENCHMARK(BM_RawBox2DFixedStep);

// Rays down onto the floor (hits) and along the open space above it (misses).
void RayCasts(benchmark::State& state, Vec2 dir, float length) {
    EngineLevel level;
    uint32_t mask = Layers::GetMask({"ground", "wall"});
    float x = 0.37f;
    for (auto _ : state) {
        x += 7.31f;
        if (x > kRun) x -= kRun;
        benchmark::DoNotOptimize(Physics2D::Raycast({x, 3}, dir, length, mask));
    }
}
void BM_RayCast(benchmark::State& state) { RayCasts(state, {0, -1}, 15); }
void BM_RayCastMiss(benchmark::State& state) { RayCasts(state, {1, 0}, 1.5f); }
BENCHMARK(BM_RayCast);
BENCHMARK(BM_RayCastMiss);

}  // namespace

BENCHMARK_MAIN();
