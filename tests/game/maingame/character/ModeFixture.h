#pragma once
// The character scene with a character of any mode under a fresh run root, and a
// corridor of a floor and a roof for the flying modes.
#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

class ModeScene : public CharacterScene {
protected:
    // A character of mode `id` (its group's data) with its centre at `pos`.
    template <class T>
    T* MakeMode(int id, Vec3 pos) {
        run = Engine::World::Get().CreateObject("Player")->AddComponent<CharacterRun>();
        run->gameObject()->layer = Engine::Layers::NameToLayer("Player");
        run->transform().SetPosition(pos);
        auto* c = dynamic_cast<T*>(CharacterCreator::CreateCharacter(GameConfig::FindGroup(id)));
        EXPECT_NE(c, nullptr) << "mode " << id;
        if (!c) return nullptr;
        c->gameObject()->SetParent(run->gameObject());
        c->transform().SetPosition(pos);
        sensor = c->gameObject()->template GetComponentInChildren<GroundCheckControl>();
        return c;
    }
    // A floor whose top is y = 0 and a roof whose underside is y = top, from x0 to x1.
    void Corridor(float x0, float x1, float top) {
        Block((x0 + x1) / 2, -0.5f, {x1 - x0, 1});
        Block((x0 + x1) / 2, top + 0.5f, {x1 - x0, 1});
    }
    static float Y(const CharacterControlBase* c) { return c->transform().position().y; }
    static void Hold() { CharacterInput::ScriptPress(); }
    static void Release() { CharacterInput::ScriptRelease(); }
};

}  // namespace CharacterTest
