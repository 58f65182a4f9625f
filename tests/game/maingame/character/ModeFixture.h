#pragma once
// The scene of CharacterFixture.h with a character of any mode under a fresh run root, and
// a corridor of a floor and a roof.
#include <algorithm>

#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

class ModeScene : public CharacterScene {
protected:
    // A character of group `group` (its mode) with its centre at `pos`.
    template <class T>
    T* MakeMode(int group, Vec3 pos) {
        run = Engine::World::Get().CreateObject("Player")->AddComponent<CharacterRun>();
        run->gameObject()->layer = Engine::Layers::NameToLayer("Player");
        run->transform().SetPosition(pos);
        auto* c = CharacterCreator::CreateCharacter(GameConfig::FindGroup(group));
        EXPECT_NE(c, nullptr) << "group " << group;
        auto* mode = dynamic_cast<T*>(c);
        EXPECT_NE(mode, nullptr) << "group " << group;
        if (!mode) return nullptr;
        mode->gameObject()->SetParent(run->gameObject());
        mode->transform().SetPosition(pos);
        sensor = mode->gameObject()->template GetComponentInChildren<GroundCheckControl>();
        character = mode;
        return mode;
    }
    // A floor whose top is y = 0 and a roof whose underside is y = top, from x0 to x1.
    void Corridor(float x0, float x1, float top) {
        Block((x0 + x1) / 2, -0.5f, {x1 - x0, 1});
        Block((x0 + x1) / 2, top + 0.5f, {x1 - x0, 1});
    }
    static float Y(const CharacterControlBase* c) { return c->transform().position().y; }
    float Y() const { return character->transform().position().y; }
    static void Hold() { CharacterInput::ScriptPress(); }
    static void Release() { CharacterInput::ScriptRelease(); }
    // Frames until the character stands on ground again, at most `limit` seconds;
    // the seconds it took, or -1.
    double UntilGrounded(double limit) {
        double start = Now();
        while (Now() - start < limit) {
            Frame();
            if (character->grounded) return Now() - start;
        }
        return -1;
    }
    // A press held `hold` seconds, as short as a player's tap by default.
    void Tap(double hold = 0.05) {
        CharacterInput::ScriptPress();
        Seconds(hold);
        CharacterInput::ScriptRelease();
    }

    CharacterControlBase* character = nullptr;
};

}  // namespace CharacterTest
