#pragma once
// A small level for the portals: a floor, the level controller with its character
// manager and run root, the camera rig and the ground rows, and a cube made the way the
// game makes it, running at the level's speed.
#include "engine/physics/Collider2D.h"
#include "game/maingame/character/CharacterManager.h"
#include "game/maingame/level/CameraFollow.h"
#include "game/maingame/level/GroundControl.h"
#include "game/maingame/level/LevelController.h"
#include "game/maingame/portal/PortalControlBase.h"
#include "tests/game/maingame/character/CharacterFixture.h"

namespace PortalTest {

using namespace CharacterTest;

class PortalScene : public CharacterScene {
protected:
    void TearDown() override {
        PortalSignal::fired.Remove(firedHandler_);
        LevelController::mainCharacter = nullptr;
        LevelController::cloneCharacter = nullptr;
        CharacterScene::TearDown();
    }
    // Floor, controller, camera and a cube settled on the floor at the run root.
    void Build(float floorEnd = 200) {
        Floor(-5, floorEnd);
        auto& world = Engine::World::Get();
        auto* managerObject = world.CreateObject("CharacterManager");
        managerObject->transform().SetPosition({0, 0.5f, 0});
        auto* root = world.CreateObject("Player", managerObject);
        root->layer = Engine::Layers::NameToLayer("Player");
        run = root->AddComponent<CharacterRun>();
        manager = managerObject->AddComponent<CharacterManager>();
        manager->player = root;
        rig = world.CreateObject("CameraRig")->AddComponent<CameraFollow>();
        rig->transform().SetPosition({3.5f, 2.5f, -4});
        rig->characterRun = run;
        rig->mapLength = 1000;
        ground = world.CreateObject("GroundControl")->AddComponent<GroundControl>();
        // The controller's own start (music, map) is not wanted here: only its operations.
        controller = world.CreateObject("LevelController")->AddComponent<LevelController>();
        controller->SetEnabled(false);
        controller->characterManager = manager;
        fired.clear();
        firedHandler_ =
            PortalSignal::fired.Add([this](const std::string& kind) { fired.push_back(kind); });
        cube = dynamic_cast<CubeCharacter*>(controller->CreateCharacter(0, false));
        ASSERT_NE(cube, nullptr);
        StartRun();
        rig->UpdateFollow(run->distanceForCamera);
        Seconds(0.3);
        ASSERT_TRUE(cube->grounded);
    }
    // A portal of type T: a trigger box of the portal's size, `dx` ahead of the cube.
    template <class T>
    T* Place(float dx, float y = 1.5f, Vec2 size = {1, 3}) {
        auto* o = Engine::World::Get().CreateObject("Portal");
        o->layer = Engine::Layers::NameToLayer("Trigger");
        o->transform().SetPosition({Main()->transform().position().x + dx, y, 0});
        auto* box = o->AddComponent<Engine::BoxCollider2D>();
        box->size = size;
        box->isTrigger = true;
        box->Refresh();
        return o->AddComponent<T>();
    }
    static CharacterControlBase* Main() { return LevelController::mainCharacter.get(); }
    static CharacterControlBase* Twin() { return LevelController::cloneCharacter.get(); }
    std::vector<std::string> fired;  // the kinds of the portals that fired, in order
    int firedHandler_ = 0;
    CharacterManager* manager = nullptr;
    CameraFollow* rig = nullptr;
    GroundControl* ground = nullptr;
    LevelController* controller = nullptr;
};

}  // namespace PortalTest
