#pragma once
// The character scene with a character of any mode running on a long floor, and the
// items placed in its way as the level templates place them.
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace ItemTest {

using namespace CharacterTest;

class ItemScene : public ModeScene {
protected:
    // A character of mode `id` (small when asked) settled on the floor and running;
    // null when the game cannot make that mode.
    CharacterControlBase* Ready(int id, bool small = false) {
        static const char* const kTemplates[] = {"Cube", "Ship",  "Ball",  "Ufo",
                                                 "Wave", "Robot", "Spider"};
        if (id < 0 || id > 6 ||
            !Engine::Resources::FileExists(std::string("Characters/") + kTemplates[id] +
                                           "Character.json"))
            return nullptr;
        Floor(-5, 400);
        auto* c = MakeMode<CharacterControlBase>(id, {0, 0.5f, 0});
        if (!c) return nullptr;
        if (small && c->character) {
            c->character->SetSize(0.6f);
            c->SetDirection();
        }
        jumpHandler_ = CharacterControlBase::jumped.Add([this](CharacterControlBase* j) {
            launches.push_back({j->transform().position().y, j->YVelocity(), Now()});
        });
        StartRun();
        Seconds(0.3);
        return c;
    }
    void TearDown() override {
        CharacterControlBase::jumped.Remove(jumpHandler_);
        ModeScene::TearDown();
    }
    // An item from its level template, centred at (x, y).
    Engine::GameObject* Item(const std::string& templ, float x, float y, float angle = 0) {
        auto t = Engine::Resources::LoadTemplate(templ);
        EXPECT_TRUE(t) << templ;
        if (!t) return nullptr;
        Engine::GameObject* o = t->Instantiate(nullptr);
        o->transform().SetPosition({x, y, 0});
        o->transform().SetEulerAngles({0, 0, angle});
        return o;
    }
    struct Launch {
        float y, vy;
        double t;
    };
    std::vector<Launch> launches;
    int jumpHandler_ = 0;
};

}  // namespace ItemTest
