#pragma once
// A canvas on a fixed screen size and helpers to build controls and drive the pointer
// through the engine's input.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UISystem.h"

namespace UITest {

class UIFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::World::Get().Reset();
        Engine::Input::Reset();
        Engine::Input::Install();
        Engine::UINavigation::Reset();
        Engine::Tween::KillAll();
        Screen(1920, 1080);
        canvasObj = Engine::World::Get().CreateObject("Canvas");
        canvas = canvasObj->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        Engine::World::Get().Reset();
        Engine::Input::Reset();
        Engine::UI::SetScreenSizeOverride({});
    }
    void Screen(float w, float h) { Engine::UI::SetScreenSizeOverride({w, h}); }
    // A rectangle under `parent` (the canvas by default) with anchors at the centre.
    Engine::RectTransform* Rect(const char* name, Engine::Vec2 pos, Engine::Vec2 size,
                                Engine::GameObject* parent = nullptr) {
        auto* o = Engine::World::Get().CreateObject(name, parent ? parent : canvasObj);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->sizeDelta = size;
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    Engine::Image* Panel(const char* name, Engine::Vec2 pos, Engine::Vec2 size,
                         Engine::GameObject* parent = nullptr) {
        return Rect(name, pos, size, parent)->gameObject()->AddComponent<Engine::Image>();
    }
    // Screen point of a canvas position (1920 x 1080 screen: 1 unit is 1 pixel).
    static Engine::Vec2 At(float x, float y) { return {960 + x, 540 - y}; }
    void Frame() { Engine::World::Get().Frame(1.0 / 60); }
    void Move(Engine::Vec2 p) {
        Engine::Input::InjectPointerMove(p);
        Frame();
    }
    void Press(Engine::Vec2 p) {
        Engine::Input::InjectPointer(true, p);
        Frame();
    }
    void Release(Engine::Vec2 p) {
        Engine::Input::InjectPointer(false, p);
        Frame();
    }
    void Key(Engine::Input::Key k) {
        Engine::Input::InjectKey(k, true);
        Engine::Input::InjectKey(k, false);
        Frame();
    }
    Engine::GameObject* canvasObj = nullptr;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace UITest
