// What the portals cost in play: a fixed step with level 1's map loaded 11 times over
// (about 3,000 objects) and the cube alone or a dual pair running on a track of blocks
// below it, and a mode change (the new character made and placed, the old one destroyed
// by the next frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/HeadlessMain.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/character/CharacterRun.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/portal/ChangeCharaterPortal.h"
#include "game/model/GameManager.h"

namespace {

namespace fs = std::filesystem;
using namespace Bontu::MainGame;
using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;

constexpr double kStep = 0.02;
constexpr float kTrackY = -60;  // the characters' floor, well below the map

// Level 1's map repeated `times` along x, one map length apart.
std::shared_ptr<Engine::Template> BigMap(int times) {
    std::ifstream in(fs::path(BR_PACKAGED_DATA) / "Maps/Map_1.json");
    std::stringstream text;
    text << in.rdbuf();
    auto map = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (map.is_discarded()) return nullptr;
    float length = 0;
    for (auto& c : map["children"])
        if (c.contains("position")) length = std::max(length, c["position"][0].get<float>());
    auto children = nlohmann::ordered_json::array();
    for (int k = 0; k < times; ++k)
        for (auto c : map["children"]) {
            if (c.contains("position"))
                c["position"][0] = c["position"][0].get<float>() + (length + 20) * k;
            children.push_back(std::move(c));
        }
    map["children"] = std::move(children);
    return Engine::Template::Parse(map.dump(), "Maps/Map_1", nullptr);
}

size_t objects = 0;

fs::path SaveDir() { return fs::temp_directory_path() / "br_portal_bench"; }

template <class T>
bool Load(const std::string& path, std::shared_ptr<T>& out) {
    auto text = Engine::Resources::LoadText(path);
    out = std::make_shared<T>();
    return text && Engine::Json::FromJson(*text, *out, nullptr, path);
}

void Block(float x, float y) {
    auto* o = Engine::World::Get().CreateObject("Block");
    o->tag = "ground";
    o->layer = Engine::Layers::NameToLayer("ground");
    o->transform().SetPosition({x, y, 0});
    auto* c = o->AddComponent<Engine::BoxCollider2D>();
    c->size = {1, 1};
    c->Refresh();
}

// The big map, a track of blocks with a floor and a ceiling, the level controller and
// camera, and a cube running on the floor; with `dual`, its twin on the ceiling.
bool Build(bool dual) {
    auto& world = Engine::World::Get();
    world.Reset();
    EventsConfig::ClearAll();
    GameConfig::ResetAll();
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    fs::remove_all(SaveDir());
    Engine::Settings::Open(SaveDir().string());
    Bontu::Model::GameManager::ResetInstance();
    if (!Load("Datas/CharacterData", GameConfig::characterGroupData) ||
        !Load("Datas/ItemData", GameConfig::ItemDataConfig))
        return false;
    GameConfig::levesldata = std::make_shared<Levesldata>();
    GameConfig::levesldata->currentSpeed = GameConfig::ItemDataConfig->speeds.blueSpeed;
    GameConfig::levesldata->flip = Bontu::Config::STATUS::NONE;
    static auto map = BigMap(11);
    if (!map || !map->Instantiate()) return false;
    for (int i = 0; i < 1200; ++i) {
        Block(i - 5.0f, kTrackY - 0.5f);
        Block(i - 5.0f, kTrackY + 6.5f);
    }
    auto* managerObject = world.CreateObject("CharacterManager");
    managerObject->transform().SetPosition({0, kTrackY + 0.5f, 0});
    auto* root = world.CreateObject("Player", managerObject);
    root->layer = Engine::Layers::NameToLayer("Player");
    auto* run = root->AddComponent<CharacterRun>();
    auto* manager = managerObject->AddComponent<CharacterManager>();
    manager->player = root;
    auto* rig = world.CreateObject("CameraRig")->AddComponent<CameraFollow>();
    rig->characterRun = run;
    rig->mapLength = 1e5f;
    auto* controller = world.CreateObject("LevelController")->AddComponent<LevelController>();
    controller->SetEnabled(false);
    controller->characterManager = manager;
    CharacterControlBase* cube = controller->CreateCharacter(0, false);
    if (!cube) return false;
    world.Frame(kStep);
    GameConfig::gameOver = false;
    EventsConfig::StartGame();
    run->follow = true;
    rig->UpdateFollow(run->distanceForCamera);
    if (dual) {
        CharacterControlBase* twin = cube->Clone();
        if (!twin) return false;
        manager->Place(twin, {cube->transform().position().x, kTrackY + 5.5f});
        twin->ChangeGravityDirection();
        twin->SetDirection();
    }
    for (int i = 0; i < 20; ++i) world.Frame(kStep);
    objects = world.objectCount();
    return true;
}

// Fixed steps of the running level (one per frame of 0.02 s); the cube runs 1,000 units
// of its 1,200-block track in the 5,000 steps of one iteration.
void BM_FixedStep(benchmark::State& state) {
    bool dual = state.range(0) != 0;
    int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!Build(dual)) return state.SkipWithError("no character");
        state.ResumeTiming();
        for (int i = 0; i < 5000; ++i) Engine::World::Get().Frame(kStep);
        steps += 5000;
    }
    if (dual && !LevelController::cloneCharacter) state.SkipWithError("the twin is gone");
    if (GameConfig::gameOver) state.SkipWithError("the run ended");
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedStep)->Arg(0)->Arg(1)->ArgName("dual")->Unit(benchmark::kMillisecond);

// A cube replaced by a fresh one through a mode portal, and the frame that destroys the old
// one, against the same frame without a mode change.
void BM_ModeChange(benchmark::State& state) {
    bool change = state.range(0) != 0;
    if (!Build(false)) return state.SkipWithError("no character");
    auto* portal = Engine::World::Get()
                       .CreateObject("Portal")
                       ->AddComponent<Bontu::GameUI::ChangeCharaterPortal>();
    portal->groundFix = {0, 2.5f, 11.5f, false};
    for (auto _ : state) {
        CharacterControlBase* c = LevelController::mainCharacter.get();
        if (change) {
            Engine::Vec3 at = c->transform().position();
            if (!portal->ApllyCharacter(*c, {at.x, at.y}, Bontu::Config::CHARACTER::CUBE))
                return state.SkipWithError("no new character");
            portal->spawnedObjects.clear();
        }
        Engine::World::Get().Frame(kStep);
    }
    if (GameConfig::gameOver) state.SkipWithError("the run ended");
}
BENCHMARK(BM_ModeChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("change")
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunHeadlessBenchmarks(argc, argv, [] { fs::remove_all(SaveDir()); });
}
