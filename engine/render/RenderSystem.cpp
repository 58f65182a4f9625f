/*
 * Turns the world into draw submissions, one pass for each enabled camera. The World reaches it
 * through the single instance that Install registers. A frame first drops the cached transforms,
 * then takes the cameras from the lowest depth up and hands each one's view to the renderers. The
 * pass number goes into the keys of the clip and background as well as into that view.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <climits>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace Engine {

RenderSystem& RenderSystem::Get() {
    static RenderSystem system;
    return system;
}

void RenderSystem::Install() {
    auto& s = Get();
    if (s.installed_) return;
    s.installed_ = true;
    World::Get().AddSystem(&s, FrameModule::Render);
}

void RenderSystem::BeginFrame() { Draw::BeginFrame(); }

void RenderSystem::Render() {
    if (Draw::Enabled()) SubmitWorld();
}

void RenderSystem::SubmitWorld() {
    RenderTransforms::NewFrame();
    std::vector<Camera*> cams;
    for (auto* c : Camera::All())
        if (c->isActiveAndEnabled()) cams.push_back(c);
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    Vec2 screen = Draw::ScreenSize();
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* cam = cams[i];
        // The index counts enabled cameras, including those skipped below; from the hundredth on
        // they share pass 99.
        RenderView view = cam->View(static_cast<int>(std::min<size_t>(i, 99)));
        if (view.viewport.width <= 0 || view.viewport.height <= 0) continue;
        const Rect& vp = view.viewport;
        // Half a pixel of slack lets a full-screen viewport with rounding error go unclipped: on a
        // 1920 wide screen, 1919.7 counts as full.
        bool clip =
            vp.x > 0.5f || vp.y > 0.5f || vp.width < screen.x - 0.5f || vp.height < screen.y - 0.5f;
        if (clip) Draw::PushClip({view.pass, INT_MIN, INT_MIN}, vp);
        if (cam->clearBackground) {
            Vec2 c[4] = {{vp.x, vp.y},
                         {vp.x + vp.width, vp.y},
                         {vp.x + vp.width, vp.y + vp.height},
                         {vp.x, vp.y + vp.height}};
            Color bg = cam->backgroundColor;
            bg.a = 1;
            Draw::SubmitQuad({view.pass, INT_MIN, INT_MIN}, Draw::WhiteTexture(), c, {0, 0, 1, 1},
                             bg);
        }
        const uint32_t mask = static_cast<uint32_t>(cam->cullingMask);
        for (Renderer* r : Renderer::All()) {
            if (!r->isActiveAndEnabled()) continue;
            int layer = r->gameObject()->layer;
            // A layer outside 0 to 31 has no mask bit and passes this test; mask 5 shows layers 0
            // and 2.
            if (layer >= 0 && layer < 32 && !(mask & (1u << layer))) continue;
            r->Draw(view);
        }
        if (clip) Draw::PopClip({view.pass, INT_MAX, INT_MAX});
    }
}

}  // namespace Engine
