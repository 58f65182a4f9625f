#pragma once
// A small level built in code: static blocks, the game's movement and speed data,
// and a cube character under a run root, stepped frame by frame like the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterCreator.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/character/Cube.h"
#include "game/maingame/character/CubeCharacter.h"
#include "game/maingame/character/GroundCheckControl.h"
#include "game/model/GameManager.h"

namespace CharacterTest {

using namespace Bontu::MainGame;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;
using Engine::Vec2;
using Engine::Vec3;

constexpr double kFrame = 1.0 / 60.0;

class CharacterScene : public ::testing::Test {
protected:
    void SetUp() override {
        Clear();
        Engine::Resources::SetDataRoot(std::string(BR_TEST_DATA_DIR) + "/../../data/files");
        saveDir = std::filesystem::temp_directory_path() /
                  ("br-character-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(saveDir);
        Engine::Settings::Open(saveDir.string());
        LoadRecord("Datas/CharacterData", GameConfig::characterGroupData);
        LoadRecord("Datas/ItemData", GameConfig::ItemDataConfig);
        GameConfig::levesldata = std::make_shared<Levesldata>();
        GameConfig::levesldata->currentSpeed = GameConfig::ItemDataConfig->speeds.blueSpeed;
        GameConfig::levesldata->flip = Bontu::Config::STATUS::NONE;
    }
    void TearDown() override {
        Clear();
        Engine::Settings::Close();
        std::filesystem::remove_all(saveDir);
    }
    // A fresh world and save folder inside one test (for tables of runs).
    void Restart() {
        TearDown();
        SetUp();
    }
    static void Clear() {
        Engine::World::Get().Reset();
        EventsConfig::ClearAll();
        GameConfig::ResetAll();
        Bontu::Model::GameManager::ResetInstance();
        CharacterInput::ScriptReset();
        Engine::Input::Reset();
    }
    template <class T>
    static void LoadRecord(const std::string& path, std::shared_ptr<T>& out) {
        auto text = Engine::Resources::LoadText(path);
        ASSERT_TRUE(text) << path;
        out = std::make_shared<T>();
        std::string error;
        ASSERT_TRUE(Engine::Json::FromJson(*text, *out, &error, path)) << error;
    }

    // A solid block of `size` centred at (x, y).
    Engine::GameObject* Block(float x, float y, Vec2 size = {1, 1}, const char* tag = "ground",
                              const char* layer = "ground", bool trigger = false) {
        auto* o = Engine::World::Get().CreateObject("Block");
        o->tag = tag;
        o->layer = Engine::Layers::NameToLayer(layer);
        o->transform().SetPosition({x, y, 0});
        auto* c = o->AddComponent<Engine::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        c->Refresh();
        return o;
    }
    // A floor whose top is y = 0 from x0 to x1.
    void Floor(float x0, float x1) {
        for (float x = x0; x < x1; x += 1) Block(x + 0.5f, -0.5f);
    }
    // A static polygon (world points) tagged as ground.
    Engine::GameObject* Polygon(std::vector<Vec2> points, const char* tag = "ground") {
        auto* o = Engine::World::Get().CreateObject("Polygon");
        o->tag = tag;
        o->layer = Engine::Layers::NameToLayer("ground");
        auto* c = o->AddComponent<Engine::PolygonCollider2D>();
        c->points = std::move(points);
        c->Refresh();
        return o;
    }
    // A spike's hit box standing on the floor at x.
    Engine::GameObject* Spike(float x) { return Block(x, 0.35f, {0.3f, 0.5f}, "trap", "Default"); }

    // The cube at `pos` (its centre) under a fresh run root.
    CubeCharacter* MakeCube(Vec3 pos) {
        run = Engine::World::Get().CreateObject("Player")->AddComponent<CharacterRun>();
        run->gameObject()->layer = Engine::Layers::NameToLayer("Player");
        run->transform().SetPosition(pos);
        auto* c = CharacterCreator::CreateCharacter(GameConfig::FindGroup(0));
        EXPECT_NE(c, nullptr);
        cube = dynamic_cast<CubeCharacter*>(c);
        EXPECT_NE(cube, nullptr);
        if (!cube) return nullptr;
        cube->gameObject()->SetParent(run->gameObject());
        cube->transform().SetPosition(pos);
        body = cube->gameObject()->GetComponentInChildren<Cube>();
        sensor = cube->gameObject()->GetComponentInChildren<GroundCheckControl>();
        return cube;
    }
    // One frame of the game, with the pending scripted input applied first.
    void Frame() { Engine::World::Get().Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Starts the run at the level's speed with the camera already following.
    void StartRun() {
        Frame();
        GameConfig::gameOver = false;
        EventsConfig::StartGame();
        run->follow = true;
    }
    double Now() const { return Engine::Time::time(); }

    std::filesystem::path saveDir;
    CharacterRun* run = nullptr;
    CubeCharacter* cube = nullptr;
    Cube* body = nullptr;
    GroundCheckControl* sensor = nullptr;
};

}  // namespace CharacterTest
