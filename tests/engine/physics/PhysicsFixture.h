/*
 * Gives each physics test an empty world with known settings, short builders for objects, blocks
 * and bodies, and a component that writes down the contact messages it receives. A test builds its
 * scene, calls Step and compares log() with the lines it expects. The recorders share one list, so
 * its order is the order of arrival across objects, while counts and normals are kept per
 * recorder.
 */
#pragma once
// Helpers for the physics tests: scene builders, a contact recorder and a clean world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace PhysicsTesting {

// Records every contact message as "<receiver>.<Kind>:<other>" and keeps the normals.
class ContactLog : public Engine::Component {
    BR_COMPONENT(ContactLog, Engine::Component)
public:
    // SetUp clears this list between tests; a test that resets the world halfway has to clear it
    // itself.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Enter and Stay both append here and Exit adds nothing, so a test interested in a single step
    // must clear it first.
    std::vector<Engine::Vec2> normals;
    int enters = 0, stays = 0, exits = 0;
    void Put(const char* kind, const Engine::Collider2D* other) {
        Log().push_back(name() + "." + kind + ":" + (other ? other->name() : "?"));
    }
    void OnCollisionEnter2D(const Engine::Collision2D& c) override {
        ++enters;
        Put("Enter", c.collider);
        for (auto& p : c.contacts) normals.push_back(p.normal);
    }
    void OnCollisionStay2D(const Engine::Collision2D& c) override {
        ++stays;
        Put("Stay", c.collider);
        for (auto& p : c.contacts) normals.push_back(p.normal);
    }
    void OnCollisionExit2D(const Engine::Collision2D& c) override {
        ++exits;
        Put("Exit", c.collider);
    }
    void OnTriggerEnter2D(Engine::Collider2D& o) override { Put("TriggerEnter", &o); }
    void OnTriggerStay2D(Engine::Collider2D& o) override { Put("TriggerStay", &o); }
    void OnTriggerExit2D(Engine::Collider2D& o) override { Put("TriggerExit", &o); }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Gravity, the layer matrix and the trigger flag are global and some tests change them, so
    // they are restored here. An override must call this before it builds objects, since the reset
    // empties the world.
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Physics2D::ResetLayerCollisionMatrix();
        Engine::Physics2D::SetGravity({0, -9.81f});
        Engine::Physics2D::queriesHitTriggers = true;
        ContactLog::Log().clear();
    }
    void TearDown() override { Engine::World::Get().Reset(); }

    static Engine::GameObject* Object(const std::string& name, Engine::Vec2 pos,
                                      Engine::GameObject* parent = nullptr) {
        auto* o = Engine::World::Get().CreateObject(name, parent);
        o->transform().SetPosition({pos.x, pos.y, 0});
        return o;
    }
    // A static block (positioned before its collider exists, as a loaded level is).
    static Engine::BoxCollider2D* Block(const std::string& name, Engine::Vec2 pos,
                                        Engine::Vec2 size = {1, 1},
                                        Engine::GameObject* parent = nullptr) {
        auto* box = Object(name, pos, parent)->AddComponent<Engine::BoxCollider2D>();
        box->size = size;
        box->Refresh();
        return box;
    }
    static Engine::Rigidbody2D* Body(Engine::GameObject* o) {
        return o->AddComponent<Engine::Rigidbody2D>();
    }
    static void Step(int n = 1) {
        // Calls the simulation directly with a fixed step, so results depend on the number of
        // steps and not on real time.
        for (int i = 0; i < n; ++i) Engine::Physics2D::Simulate(Engine::Time::kFixedStep);
    }
    static std::vector<std::string>& log() { return ContactLog::Log(); }
};

}  // namespace PhysicsTesting
