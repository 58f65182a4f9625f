// A menu-sized interface: 300 controls (panels, buttons with labels, sliders, toggles in
// layout groups) with 50 tweens running, one full frame each iteration (input, layout,
// tweens, drawing submitted and batched).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/render/Draw.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace Engine;

namespace {

RectTransform* Make(const std::string& name, GameObject* parent, Vec2 size) {
    auto* o = World::Get().CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->sizeDelta = size;
    return rt;
}

// Builds 10 panels of 29 controls and returns 10 + 290 = 300. In each panel i % 3 gives 10
// buttons, 10 sliders and 9 toggles; labels and slider fills are extra objects that are not
// counted.
int BuildCanvas() {
    // A fixed size keeps the layout work the same whatever screen the machine has.
    UI::SetScreenSizeOverride({1920, 1080});
    auto* root = World::Get().CreateObject("Canvas");
    root->AddComponent<Canvas>();
    int controls = 0;
    for (int p = 0; p < 10; ++p) {
        auto* panel = Make("Panel" + std::to_string(p), root, {1600, 900});
        panel->gameObject()->AddComponent<Image>();
        auto* grid = panel->gameObject()->AddComponent<GridLayoutGroup>();
        grid->cellSize = {180, 90};
        grid->spacing = {10, 10};
        ++controls;
        for (int i = 0; i < 29; ++i) {
            auto* c = Make("Control" + std::to_string(i), panel->gameObject(), {180, 90});
            c->gameObject()->AddComponent<Image>();
            if (i % 3 == 0) {
                c->gameObject()->AddComponent<Button>();
                auto* label = Make("Label", c->gameObject(), {170, 60});
                label->gameObject()->AddComponent<Text>()->text =
                    "<b>Play</b> <color=#ff0>" + std::to_string(i);
                // The label lies over its button, so it is kept out of pointer hits and leaves
                // them to the button.
                label->gameObject()->GetComponent<Text>()->raycastTarget = false;
            } else if (i % 3 == 1) {
                auto* s = c->gameObject()->AddComponent<Slider>();
                auto* fill = Make("Fill", c->gameObject(), {0, 0});
                fill->anchorMin = {0, 0};
                fill->anchorMax = {1, 1};
                fill->gameObject()->AddComponent<Image>();
                s->fillRect = fill;
                s->value = 0.5f;
            } else {
                c->gameObject()->AddComponent<Toggle>();
            }
            ++controls;
        }
    }
    // Fifty looping tweens on interface elements.
    int n = 0;
    // There are 400 images (40 per panel, slider fills included), so the limit of 50 is reached.
    // Even ones scale and odd ones fade, 25 of each, and endless loops keep them all running
    // however many iterations follow.
    for (auto* img : World::Get().FindObjectsOfType<Image>()) {
        if (n >= 50) break;
        if (n % 2 == 0)
            Tween::DOScale(img->transform(), 1.04f, 0.5f)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo);
        else
            Tween::DOFade(*img, 0.3f, 0.7f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
        ++n;
    }
    return controls;
}

// The library may call this several times with different iteration counts, so each call builds its
// own canvas in an empty world and clears it at the end.
void BM_CanvasFrame(benchmark::State& state) {
    World::Get().Reset();
    int controls = BuildCanvas();
    for (int i = 0; i < 5; ++i) World::Get().Frame(1.0 / 60);  // warm caches
    for (auto _ : state) {
        // The order matters: drawing is begun first, the world's frame then submits to it, and
        // Prepare batches what was submitted. Passing the result to DoNotOptimize stops the
        // compiler from dropping it.
        Draw::BeginFrame();
        World::Get().Frame(1.0 / 60);
        benchmark::DoNotOptimize(Draw::Prepare());
    }
    state.counters["controls"] = controls;
    // Read before the reset below, while the tweens still belong to a live world.
    state.counters["tweens"] = Tween::ActiveCount();
    World::Get().Reset();
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
