/*
 * Gives tests a component that appends a line to one shared log at each lifecycle hook, and a
 * fixture that resets the singleton world around each test. The log is static and outlives the
 * world, so SetUp empties it after the reset; otherwise entries from objects of an earlier test
 * could remain in it.
 */
#pragma once
// Shared helpers for the engine core tests: a recording component and a world reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace CoreTest {

// Records every lifecycle call as "<object>.<hook>" into a shared log.
class Recorder : public Engine::Component {
    BR_COMPONENT(Recorder, Engine::Component, label, speed, target)
public:
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string label;
    float speed = 1;
    Engine::Ref<Engine::GameObject> target;
    // An empty label falls back to name(), so tests can tell objects apart either way: a label of
    // box logs box.Awake.
    void Put(const char* what) { Log().push_back((label.empty() ? name() : label) + "." + what); }
    void Awake() override { Put("Awake"); }
    void OnEnable() override { Put("OnEnable"); }
    void Start() override { Put("Start"); }
    void FixedUpdate() override { Put("FixedUpdate"); }
    void Update() override { Put("Update"); }
    void LateUpdate() override { Put("LateUpdate"); }
    void OnDisable() override { Put("OnDisable"); }
    void OnDestroy() override { Put("OnDestroy"); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Recorder::Log().clear();
    }
    void TearDown() override { Engine::World::Get().Reset(); }
    Engine::World& world() { return Engine::World::Get(); }
    std::vector<std::string>& log() { return Recorder::Log(); }
};

}  // namespace CoreTest
