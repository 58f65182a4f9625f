/*
 * Lays out the canvases into a flat list of nodes in drawing order, and uses that list for hit
 * tests, pointer events, focus, drawing and clicks by name. Refresh rebuilds the list by walking
 * each root canvas depth first, parents before children, so a later node lies on top of an earlier
 * one. Update feeds a frame's input through shortcuts, pointer and navigation, then advances
 * tints; Render lays out again and draws. Handlers can destroy objects in the middle of a frame,
 * so nodes and stored targets carry life tokens that are checked before use. Pointers to nodes
 * hold only until the next Refresh.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Time.h"
#include "engine/render/Draw.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UINavigation.h"

namespace Engine {

// The engine's input as the interface reads it (UIInput.cpp).
UIInputState ReadEngineUIInput();

namespace {
// Maps an object to its position in the node list. Refresh clears and refills it together with
// that list, so the two must change together.
std::unordered_map<const GameObject*, size_t>& NodeIndex() {
    static std::unordered_map<const GameObject*, size_t> index;
    return index;
}

bool Alive(const std::weak_ptr<LifeToken>& w) {
    auto t = w.lock();
    return t && t->alive;
}
bool Alive(const std::shared_ptr<const LifeToken>& t) { return t && t->alive; }

// What layout needs to know of a component type, worked out once per type.
struct TypeFlags {
    bool rect = false, graphic = false, layoutGroup = false, fitter = false, group = false,
         mask = false, aspect = false;
};
// Seven dynamic casts run only for the first component of a type; later ones cost a map lookup.
// The returned reference stays valid when the cache grows, because unordered_map does not move its
// elements.
const TypeFlags& Classify(Component* c) {
    static std::unordered_map<const ComponentType*, TypeFlags> cache;
    const ComponentType* t = &c->Type();
    auto it = cache.find(t);
    if (it != cache.end()) return it->second;
    TypeFlags f;
    f.rect = dynamic_cast<RectTransform*>(c) != nullptr;
    f.graphic = dynamic_cast<Graphic*>(c) != nullptr;
    f.layoutGroup = dynamic_cast<LayoutGroup*>(c) != nullptr;
    f.fitter = dynamic_cast<ContentSizeFitter*>(c) != nullptr;
    f.group = dynamic_cast<CanvasGroup*>(c) != nullptr;
    f.mask = dynamic_cast<RectMask2D*>(c) != nullptr;
    f.aspect = dynamic_cast<AspectRatioFitter*>(c) != nullptr;
    return cache.emplace(t, f).first->second;
}

// The search starts at the parent, so a canvas on the object itself does not count. A null result
// for a canvas's own object therefore means it is a root.
Canvas* ParentCanvas(const GameObject* o) {
    for (const GameObject* p = o->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

// Inverts origin + ax * x + ay * y by Cramer's rule. With origin (960, 540), ax (2, 0) and ay (0,
// -2), the screen point (1000, 500) gives d = (40, -40) and det = -4, so the local point is (20,
// 20). An object scaled to zero has no inverse and returns false, leaving out untouched.
bool UINode::ToLocal(Vec2 screen, Vec2& out) const {
    float det = ax.x * ay.y - ay.x * ax.y;
    if (std::fabs(det) < 1e-12f) return false;
    Vec2 d = screen - origin;
    out = {(d.x * ay.y - ay.x * d.y) / det, (ax.x * d.y - d.x * ax.y) / det};
    return true;
}

// All four corners are needed, since the y axis flips between local and screen space and a turned
// rectangle can have any corner outermost.
Rect UINode::ScreenBounds() const {
    const Vec2 c[4] = {ToScreen({local.x, local.y}), ToScreen({local.x + local.width, local.y}),
                       ToScreen({local.x, local.y + local.height}),
                       ToScreen({local.x + local.width, local.y + local.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UINode::Contains(Vec2 screen) const {
    Vec2 p;
    return ToLocal(screen, p) && local.Contains(p);
}

UISystem& UISystem::Get() {
    // The static initialiser runs once, so the system joins the World a single time however often
    // Get is called.
    static UISystem* sys = [] {
        static UISystem s;
        World::Get().AddSystem(&s, FrameModule::Interface);
        s.installed_ = true;
        return &s;
    }();
    return *sys;
}

void UISystem::AddCanvas(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) { std::erase(canvases_, c); }

float UISystem::dragThreshold() const {
    // The threshold grows with the window height: 20 pixels at 2160, 10 at 1080, and never below
    // 5, which is reached at 540.
    return std::max(5.0f, 10.0f * UI::ScreenSize().y / 1080.0f);
}

// Anything that holds a UINode pointer or an index into graphics() must fetch it again after this
// call.
void UISystem::Refresh() {
    nodes_.clear();
    graphics_.clear();
    NodeIndex().clear();
    std::vector<Canvas*> roots;
    // A canvas nested under another is not a root. It is reached while its root is walked and its
    // nodes carry the root canvas, so its own sortingOrder plays no part here.
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !ParentCanvas(c->gameObject())) roots.push_back(c);
    // Stable, so canvases of equal sortingOrder keep the order in which they were added.
    std::stable_sort(roots.begin(), roots.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    Vec2 screen = UI::ScreenSize();
    for (Canvas* c : roots) {
        c->Fit();
        float f = c->scaleFactor();
        UINode root;
        root.origin = screen * 0.5f;
        root.ax = {f, 0};
        // Local y points up while screen y points down, hence the minus. The root's origin is the
        // middle of the screen.
        root.ay = {0, -f};
        Visit(c->gameObject(), root, c, true);
    }
    for (size_t i = 0; i < nodes_.size(); ++i) NodeIndex()[nodes_[i].object] = i;
}

// Builds the node of one object from its parent's finished node, then does the same for its
// children. An inactive object ends the walk, so nothing below it gets a node.
void UISystem::Visit(GameObject* o, const UINode& parent, Canvas* canvas, bool isRoot) {
    if (!o->activeInHierarchy()) return;
    UINode n;
    n.object = o;
    n.canvas = canvas;
    n.life = o->lifeToken();
    n.alpha = parent.alpha;
    n.blocksRaycasts = parent.blocksRaycasts;
    n.hasClip = parent.hasClip;
    n.clip = parent.clip;
    // One pass over the components, without dynamic casts.
    RectTransform* rt = nullptr;
    ContentSizeFitter* fitter = nullptr;
    AspectRatioFitter* aspect = nullptr;
    LayoutGroup* layout = nullptr;
    bool mask = false;
    n.firstGraphic = static_cast<uint32_t>(graphics_.size());
    for (auto& cu : o->components()) {
        Component* c = cu.get();
        const TypeFlags& f = Classify(c);
        // The rectangle is taken before the enabled test, so a disabled RectTransform still places
        // its object; the other components count only while enabled.
        if (f.rect && !rt) rt = static_cast<RectTransform*>(c);
        if (!c->enabled()) continue;
        if (f.fitter && !fitter) fitter = static_cast<ContentSizeFitter*>(c);
        if (f.aspect && !aspect) aspect = static_cast<AspectRatioFitter*>(c);
        if (f.layoutGroup && !layout) layout = static_cast<LayoutGroup*>(c);
        if (f.mask) mask = true;
        if (f.group) {
            auto* g = static_cast<CanvasGroup*>(c);
            // Opacity multiplies down the tree: a parent at 0.5 and a group at 0.5 give 0.25. A
            // group that ignores its parents starts again from 1 and so gives 0.5.
            if (g->ignoreParentGroups) {
                n.alpha = 1;
                n.blocksRaycasts = true;
            }
            n.alpha *= g->alpha;
            n.blocksRaycasts = n.blocksRaycasts && g->blocksRaycasts;
        }
        if (f.graphic) {
            auto* g = static_cast<Graphic*>(c);
            graphics_.push_back(g);
            if (g->raycastTarget) n.raycastTarget = true;
        }
    }
    // The node's graphics form one unbroken run, because they are all added before any child is
    // visited.
    n.graphicCount = static_cast<uint32_t>(graphics_.size()) - n.firstGraphic;
    n.rect = rt;
    if (isRoot) {
        // A root canvas takes its place from the screen and its scale factor; its own transform is
        // not read.
        n.origin = parent.origin;
        n.ax = parent.ax;
        n.ay = parent.ay;
    } else {
        // The order matters: the aspect fitter runs before Place, and Place runs before the local
        // position is read below.
        if (rt && aspect) aspect->Fit(parent.local);
        if (rt) rt->Place(parent.local);
        const Transform& t = o->transform();
        Vec3 lp = t.localPosition(), s = t.localScale();
        Quat q = t.localRotation();
        const bool turned = !(q == Quat::Identity());
        Vec3 vx = turned ? q * Vec3{s.x, 0, 0} : Vec3{s.x, 0, 0};
        Vec3 vy = turned ? q * Vec3{0, s.y, 0} : Vec3{0, s.y, 0};
        // Chains the object's position, turn and scale onto the parent's axes. Under a parent with
        // ax (2, 0), a child scaled by 3 in x and not turned gets ax (6, 0).
        n.origin = parent.ToScreen({lp.x, lp.y});
        n.ax = parent.ax * vx.x + parent.ay * vx.y;
        n.ay = parent.ax * vy.x + parent.ay * vy.y;
    }
    if (rt) {
        // The fitter runs before the rectangle is read, so the node stores the fitted size.
        // Arrange comes after that and before the children are visited, so they are placed once it
        // is done.
        if (fitter) fitter->Fit();
        n.local = rt->rect();
        if (layout) layout->Arrange();
    }
    if (mask && rt) {
        // Clips are upright screen rectangles, so a turned mask clips to its bounds. Nested masks
        // intersect: an inherited span of 0 to 100 and an own span of 80 to 140 leave 80 to 100.
        // Spans that do not meet get size 0 instead of a negative one.
        Rect r = n.ScreenBounds();
        if (n.hasClip) {
            float ix0 = std::max(r.x, n.clip.x), iy0 = std::max(r.y, n.clip.y);
            float ix1 = std::min(r.x + r.width, n.clip.x + n.clip.width);
            float iy1 = std::min(r.y + r.height, n.clip.y + n.clip.height);
            r = {ix0, iy0, std::max(0.0f, ix1 - ix0), std::max(0.0f, iy1 - iy0)};
        }
        n.hasClip = true;
        n.clip = r;
    }
    // Added after the clip is set, so a mask also clips its own graphics, and before the children,
    // so they draw over it.
    nodes_.push_back(n);
    for (GameObject* ch : o->children()) Visit(ch, n, canvas, false);
}

// Walks the list backwards so that the node drawn last is tested first. The token is checked
// because the object may have died since the layout.
const UINode* UISystem::Raycast(Vec2 screen) const {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        const UINode& n = *it;
        if (!n.raycastTarget || !n.blocksRaycasts) continue;
        if (n.hasClip && !n.clip.Contains(screen)) continue;
        if (n.Contains(screen) && Alive(n.life)) return &n;
    }
    return nullptr;
}

// Null for an object that was inactive or outside the canvases at the last Refresh. The pointer is
// good until the next one.
const UINode* UISystem::NodeOf(const GameObject* obj) const {
    auto& idx = NodeIndex();
    auto it = idx.find(obj);
    if (it == idx.end() || it->second >= nodes_.size()) return nullptr;
    return &nodes_[it->second];
}

// A hit on a descendant counts, so a button whose label lies over its centre is still reachable.
bool UISystem::Reachable(const GameObject* obj) const {
    const UINode* n = NodeOf(obj);
    if (!n || !n->blocksRaycasts) return false;
    const UINode* hit = Raycast(n->ScreenCenter());
    return hit && (hit->object == obj || hit->object->IsChildOf(obj));
}

bool UISystem::ShownAndReachable(const GameObject* obj) const {
    const UINode* n = NodeOf(obj);
    if (!n || !Alive(n->life) || n->alpha <= 0.01f) return false;
    Vec2 c = n->ScreenCenter(), s = UI::ScreenSize();
    if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) return false;
    return Reachable(obj);
}

// Runs from the hit object up to its root canvas, innermost first. A null hit gives an empty
// chain, which the pointer code treats as being over nothing.
std::vector<GameObject*> UISystem::Chain(GameObject* hit) const {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parent()) {
        chain.push_back(o);
        if (o->GetComponent<Canvas>() && !ParentCanvas(o)) break;
    }
    return chain;
}

// The innermost object with an active handler wins, so a press on a label reaches the button
// around it. The token is kept because the target is used again in later frames.
template <class H>
UISystem::Target UISystem::FindHandler(const std::vector<GameObject*>& chain) {
    for (GameObject* o : chain)
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return {c.get(), c->lifeToken()};
    return {};
}

namespace {
// Each receiver is checked again just before its call, since an earlier one may have destroyed or
// disabled it.
template <class H, class F>
void SendTo(GameObject* o, F&& f) {
    // Copy: a handler may add components or deactivate its object.
    std::vector<std::pair<Component*, std::weak_ptr<LifeToken>>> list;
    for (auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) list.push_back({c.get(), c->lifeToken()});
    for (auto& [c, life] : list)
        if (Alive(life) && c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
}
}  // namespace

// Handles one frame in the order hover, press, drag, release, wheel. A press and a release in the
// same frame therefore still make a click.
void UISystem::ProcessPointer(const UIInputState& in) {
    PointerEventData e;
    e.position = in.pointer;
    // Zero in the frame the pointer appears, so it does not count as a jump from its last known
    // place.
    e.delta = lastHasPointer_ && in.hasPointer ? in.pointer - lastPointer_ : Vec2{};
    e.pressPosition = pressPosition_;
    e.isTouch = in.isTouch;
    e.scrollDelta = in.wheel;
    // A touch hovers only while it is down or in the frame it lifts. After that the chain is
    // empty, and the objects under it get their exit events.
    const bool hover = in.hasPointer && (!in.isTouch || in.held || in.pressed || in.released);
    const UINode* hit = hover ? Raycast(in.pointer) : nullptr;
    GameObject* hitObj = hit ? hit->object : nullptr;
    e.pointerEnter = hitObj;
    std::vector<GameObject*> chain = Chain(hitObj);

    // Exits then enters, deepest object first.
    std::vector<std::pair<GameObject*, std::weak_ptr<LifeToken>>> old;
    old.swap(hovered_);
    for (auto& [o, life] : old)
        if (Alive(life) && std::find(chain.begin(), chain.end(), o) == chain.end())
            SendTo<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (GameObject* o : chain) {
        // The token is compared as well as the address, because a new object may sit where a
        // destroyed one was.
        bool was = std::any_of(old.begin(), old.end(),
                               [&](auto& p) { return p.first == o && Alive(p.second); });
        if (!was)
            SendTo<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
        hovered_.push_back({o, o->lifeToken()});
    }

    if (in.pressed && in.hasPointer) {
        // Press, click and drag targets are looked up separately and may differ: a button inside a
        // scroll view can take the press while the view takes the drag.
        press_ = FindHandler<IPointerDownHandler>(chain);
        click_ = FindHandler<IPointerClickHandler>(chain);
        drag_ = FindHandler<IDragHandler>(chain);
        pressPosition_ = e.pressPosition = in.pointer;
        eligibleForClick_ = true;
        dragging_ = false;
        pressActive_ = true;
        Component* p = press_.get() ? press_.get() : click_.get();
        e.pointerPress = p ? p->gameObject() : nullptr;
        // A press on empty space or on something that is not a Selectable clears the focus; the
        // cast of a null pointer gives null.
        if (!dynamic_cast<Selectable*>(p)) UINavigation::SetSelected(nullptr);
        if (Component* c = press_.get()) dynamic_cast<IPointerDownHandler*>(c)->OnPointerDown(e);
    }
    if (pressActive_ && in.hasPointer) {
        if (!dragging_ && drag_.get() &&
            Vec2::Distance(in.pointer, pressPosition_) >= dragThreshold()) {
            dragging_ = true;
            e.dragging = true;
            if (Component* d = drag_.get()) dynamic_cast<IDragHandler*>(d)->OnBeginDrag(e);
            // A drag taken by another control (a scroll view) cancels the press.
            if (press_.get() && press_.get() != drag_.get()) {
                // The pressed control gets its pointer up now, so it does not stay pressed.
                // Clearing the target keeps the release from sending a second one.
                if (auto* up = dynamic_cast<IPointerUpHandler*>(press_.get())) up->OnPointerUp(e);
                press_ = {};
                eligibleForClick_ = false;
            }
        }
        // Also runs in the frame the drag begins, so OnBeginDrag is followed by an OnDrag with
        // that frame's movement.
        if (dragging_ && (e.delta.x != 0 || e.delta.y != 0))
            if (Component* d = drag_.get()) dynamic_cast<IDragHandler*>(d)->OnDrag(e);
    }
    if (in.released && pressActive_) {
        e.dragging = dragging_;
        if (Component* p = press_.get())
            if (auto* up = dynamic_cast<IPointerUpHandler*>(p)) up->OnPointerUp(e);
        // A click needs the release to land on the clicked object or something inside it; sliding
        // off before letting go cancels it.
        if (Component* c = click_.get())
            if (eligibleForClick_ &&
                std::find(chain.begin(), chain.end(), c->gameObject()) != chain.end())
                dynamic_cast<IPointerClickHandler*>(c)->OnPointerClick(e);
        if (dragging_)
            if (Component* d = drag_.get()) dynamic_cast<IDragHandler*>(d)->OnEndDrag(e);
        press_ = click_ = drag_ = {};
        pressActive_ = dragging_ = eligibleForClick_ = false;
    }
    if ((in.wheel.x != 0 || in.wheel.y != 0) && hitObj) {
        if (Component* s = FindHandler<IScrollHandler>(chain).get())
            dynamic_cast<IScrollHandler*>(s)->OnScroll(e);
    }
    lastPointer_ = in.pointer;
    lastHasPointer_ = in.hasPointer;
}

// Lays out first, so the hit tests use current positions, and handles the pointer before
// navigation, so a press can change the focus that an arrow or Enter then acts on.
void UISystem::ProcessInput(const UIInputState& in) {
    // Without a pointer now or last frame and without navigation there is nothing to
    // hit test: the layout is brought up to date when it is drawn or clicked by name.
    bool navigation = in.up || in.down || in.left || in.right || in.submit || in.cancel;
    // The pointer state of the last frame counts too: the frame in which the pointer leaves must
    // still run to send the exit events.
    if (!in.hasPointer && !lastHasPointer_ && !navigation && in.wheel.x == 0 && in.wheel.y == 0)
        return;
    Refresh();
    ProcessPointer(in);
    if (in.up) UINavigation::Move(0, 1);
    if (in.down) UINavigation::Move(0, -1);
    if (in.left) UINavigation::Move(-1, 0);
    if (in.right) UINavigation::Move(1, 0);
    // Enter with no focus shown clicks the screen's main button.
    if (in.submit && !UINavigation::Submit() && in.enter) UINavigation::SubmitDefault();
    if (in.cancel) UINavigation::Back();
}

void UISystem::Update() {
    if (canvases_.empty()) return;
    UIInputState in = provider_ ? provider_() : ReadEngineUIInput();
    // Shortcuts go first because they clear the arrows they use, and ProcessInput would otherwise
    // also move the focus with them.
    UINavigation::RunShortcuts(in.up, in.down, in.left, in.right);
    ProcessInput(in);
    for (Selectable* s : Selectable::All()) s->NoticeInteractableChange();
    // Unscaled time keeps tints moving while the game's time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    for (const UINode& n : nodes_)
        if (Alive(n.life))
            for (uint32_t i = 0; i < n.graphicCount; ++i)
                graphics_[n.firstGraphic + i]->UpdateTint(dt);
}

// Lays out again because handlers and game code may have moved or removed objects since Update.
void UISystem::Render() {
    if (canvases_.empty() || !Draw::Enabled()) return;
    Refresh();
    bool clipOn = false;
    Rect clip;
    Canvas* canvas = nullptr;
    DrawKey key{100, 0, 0};
    // Keeps at most one clip open and pops it before pushing another. Nodes in a row with the same
    // clip share a single push.
    auto setClip = [&](bool on, Rect r) {
        if (clipOn == on && (!on || clip == r)) return;
        if (clipOn) Draw::PopClip(key);
        clipOn = on;
        clip = r;
        if (on) Draw::PushClip(key, r);
    };
    for (const UINode& n : nodes_) {
        if (n.canvas != canvas) {
            // The open clip must be popped with the key it was pushed with, so this comes before
            // the key changes to the next canvas.
            setClip(false, {});
            canvas = n.canvas;
            key = {100, canvas->sortingOrder, 0};
        }
        // Skips only this node's drawing. Its children have nodes of their own and are judged
        // separately.
        if (n.alpha <= 0 || !n.rect) continue;
        UIDrawArgs args{n.origin, n.ax, n.ay, n.local, n.alpha, key};
        for (uint32_t i = 0; i < n.graphicCount; ++i) {
            setClip(n.hasClip, n.clip);
            graphics_[n.firstGraphic + i]->Draw(args);
        }
    }
    setClip(false, {});
    DrawFocus();
}

void UISystem::DrawFocus() {
    if (!UINavigation::HighlightVisible()) return;
    Selectable* s = UINavigation::Selected();
    const UINode* n = s ? NodeOf(s->gameObject()) : nullptr;
    if (!n || n->alpha <= 0) return;
    Rect r;
    if (!UI::ScreenRect(s->gameObject(), r)) return;
    // The frame starts 6 pixels outside the control and its bars are 4 thick, which leaves a gap
    // of 2 pixels.
    const float pad = 6, w = 4;
    r = {r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad};
    // Gently pulsing so it reads as focus rather than decoration.
    float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(Time::unscaledTime()) * 6);
    // The pulse swings between 0.5 and 1 about once a second, and the frame fades together with
    // its control.
    Color c{0.35f, 0.95f, 1.0f, pulse * std::min(1.0f, n->alpha)};
    // Same canvas order as the focused control, with 1 in the last field where its graphics have
    // 0.
    DrawKey key{100, n->canvas->sortingOrder, 1};
    Rect bars[4] = {{r.x, r.y, r.width, w},
                    {r.x, r.y + r.height - w, r.width, w},
                    {r.x, r.y, w, r.height},
                    {r.x + r.width - w, r.y, w, r.height}};
    for (auto& b : bars) {
        Vec2 q[4] = {{b.x, b.y},
                     {b.x + b.width, b.y},
                     {b.x + b.width, b.y + b.height},
                     {b.x, b.y + b.height}};
        Draw::SubmitQuad(key, Draw::WhiteTexture(), q, {0, 0, 1, 1}, c);
    }
}

namespace UI {

// Goes through the canvas's world space instead of the node list, so it needs no node for the
// rectangle. A result that is not finite returns false, though local has been written by then.
bool ScreenToLocal(const RectTransform& rt, Vec2 screen, Vec2& local) {
    const Canvas* canvas = rt.GetComponentInParent<Canvas>(true);
    if (!canvas) return false;
    Vec3 world = canvas->ScreenToWorld(screen);
    Vec3 p = rt.transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Reads the last layout without refreshing it, so the caller decides how current it must be.
bool ScreenRect(const GameObject* obj, Rect& out) {
    const UINode* n = UISystem::Get().NodeOf(obj);
    if (!n) return false;
    out = n->ScreenBounds();
    return true;
}

namespace {
// The click handler of a node's object that a scripted click would use, or nullptr.
Component* ScriptClickTarget(const UINode& n) {
    // The cheap tests come first; the hit test, which walks the node list, runs only once a
    // handler is found.
    if (!Alive(n.life) || n.alpha <= 0.01f || !n.blocksRaycasts) return nullptr;
    Component* target = nullptr;
    for (auto& comp : n.object->components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* sel = dynamic_cast<Selectable*>(comp.get())) {
            if (sel->Clickable() && sel->IsInteractable()) {
                target = sel;
                break;
            }
            // A Selectable that cannot be used now is passed over completely, even if it also
            // handles clicks. Another component on the object may still take the click.
            continue;
        }
        if (dynamic_cast<IPointerClickHandler*>(comp.get())) {
            target = comp.get();
            break;
        }
    }
    if (!target || !UISystem::Get().ShownAndReachable(n.object)) return nullptr;
    return target;
}
}  // namespace

// Looks from the top down and passes over namesakes that cannot be clicked, so a covered control
// does not hide a usable one with the same name.
bool ClickByName(const std::string& name) {
    auto& sys = UISystem::Get();
    sys.Refresh();
    const auto& nodes = sys.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->object->name != name) continue;
        Component* t = ScriptClickTarget(*it);
        if (!t) continue;
        if (auto* sel = dynamic_cast<Selectable*>(t)) {
            sel->Submit();
        } else {
            PointerEventData e;
            e.position = e.pressPosition = it->ScreenCenter();
            e.pointerEnter = e.pointerPress = it->object;
            dynamic_cast<IPointerClickHandler*>(t)->OnPointerClick(e);
        }
        // Leaves at once, as the click may have rebuilt the node list that the iterator points
        // into.
        return true;
    }
    return false;
}

// Repeats the search of ClickByName, then explains the top-most node of that name. The first
// reason that applies is given, so a control that is both faded out and off the screen is reported
// as hidden.
std::string ClickProblem(const std::string& name) {
    auto& sys = UISystem::Get();
    sys.Refresh();
    const auto& nodes = sys.nodes();
    const UINode* found = nullptr;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (it->object->name != name) continue;
        if (ScriptClickTarget(*it)) return {};
        if (!found) found = &*it;
    }
    const std::string quoted = "\"" + name + "\"";
    if (!found) return "no control " + quoted + " is shown";
    const UINode& n = *found;
    if (n.alpha <= 0.01f) return quoted + " is hidden (faded out)";
    Vec2 c = n.ScreenCenter(), s = UI::ScreenSize();
    if (c.x < 0 || c.y < 0 || c.x > s.x || c.y > s.y) return quoted + " is outside the window";
    if (!n.blocksRaycasts) return quoted + " does not take clicks now";
    bool usable = false;
    for (auto& comp : n.object->components()) {
        if (!comp->isActiveAndEnabled()) continue;
        if (auto* sel = dynamic_cast<Selectable*>(comp.get())) {
            if (sel->Clickable() && sel->IsInteractable()) usable = true;
        } else if (dynamic_cast<IPointerClickHandler*>(comp.get())) {
            usable = true;
        }
    }
    if (!usable) return quoted + " cannot be clicked now";
    // Reached only when the control itself is usable, so what remains is the hit test. Another
    // object at the centre is named as the cover; no hit at all, such as when a mask cuts the
    // centre off, gives the general message.
    const UINode* hit = sys.Raycast(c);
    if (hit && hit->object != n.object && !hit->object->IsChildOf(n.object))
        return quoted + " is covered by \"" + hit->object->name + "\"";
    return quoted + " cannot be reached";
}

std::vector<std::string> ClickableNames() {
    auto& sys = UISystem::Get();
    sys.Refresh();
    std::vector<std::string> out;
    for (const UINode& n : sys.nodes()) {
        if (!ScriptClickTarget(n)) continue;
        // Several controls may share a name, and the name is listed once, at the place of the
        // lowest clickable one.
        if (std::find(out.begin(), out.end(), n.object->name) == out.end())
            out.push_back(n.object->name);
    }
    return out;
}

}  // namespace UI

}  // namespace Engine
