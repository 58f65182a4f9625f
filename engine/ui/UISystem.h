#pragma once
// The interface's part of the frame: lays out every canvas, sends pointer events to the
// top-most control that takes hits, runs keyboard and controller navigation, and draws
// the canvases over the world. It joins the World on first use (a canvas waking).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Canvas;
class RectTransform;
class Graphic;

// One frame's input as the interface sees it.
struct UIInputState {
    bool hasPointer = false;  // false: no mouse over the window and no touch
    Vec2 pointer;             // screen pixels, top left origin
    bool held = false, pressed = false, released = false;
    bool isTouch = false;  // touches have no hover
    Vec2 wheel;            // wheel steps this frame
    // Navigation, pressed this frame: arrows or d-pad, Enter or the main button,
    // Escape or the back button.
    bool up = false, down = false, left = false, right = false;
    bool submit = false, cancel = false;
    bool enter = false;  // the Enter key itself (submit also counts Space)
};

// An interface object as laid out this frame.
struct UINode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    Vec2 origin, ax, ay;  // screen = origin + ax * x + ay * y
    Rect local;           // its rectangle in its own space
    float alpha = 1;
    bool blocksRaycasts = true;
    bool raycastTarget = false;  // has an enabled graphic that takes hits
    bool hasClip = false;
    Rect clip;                                    // screen rectangle when hasClip
    uint32_t firstGraphic = 0, graphicCount = 0;  // enabled graphics, in graphics()
    // The object's token, held so that reading it every frame costs no atomic counting.
    std::shared_ptr<const LifeToken> life;

    Vec2 ToScreen(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    bool ToLocal(Vec2 screen, Vec2& out) const;
    bool Contains(Vec2 screen) const;
    Vec2 ScreenCenter() const {
        return ToScreen({local.x + local.width / 2, local.y + local.height / 2});
    }
    // Axis-aligned screen rectangle around the node's (possibly turned) rectangle.
    Rect ScreenBounds() const;
};

class UISystem : public System {
public:
    static UISystem& Get();

    void Update() override;
    void Render() override;

    // Lays out every canvas and rebuilds the node list (also done by Update and Render).
    void Refresh();
    const std::vector<UINode>& nodes() const { return nodes_; }
    const std::vector<Graphic*>& graphics() const { return graphics_; }
    // The top-most node taking hits at a screen point, or nullptr.
    const UINode* Raycast(Vec2 screen) const;
    const UINode* NodeOf(const GameObject* obj) const;
    // True when a hit at the node's centre lands on the object or below it.
    bool Reachable(const GameObject* obj) const;
    // Shown (not faded out), centred on the screen and reachable: a player could click it.
    bool ShownAndReachable(const GameObject* obj) const;

    // Replaces the engine's input (tests and tools); an empty function restores it.
    void SetInputProvider(std::function<UIInputState()> provider) {
        provider_ = std::move(provider);
    }
    // Feeds one frame's input without the World's frame (tests).
    void ProcessInput(const UIInputState& in);

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    float dragThreshold() const;

private:
    UISystem() = default;
    struct Target {
        Component* component = nullptr;
        std::weak_ptr<LifeToken> life;
        Component* get() const {
            return life.expired() || !life.lock()->alive ? nullptr : component;
        }
    };
    void Visit(GameObject* o, const UINode& parent, Canvas* canvas, bool isRoot);
    void ProcessPointer(const UIInputState& in);
    void DrawFocus();
    std::vector<GameObject*> Chain(GameObject* hit) const;
    template <class H>
    static Target FindHandler(const std::vector<GameObject*>& chain);

    std::vector<Canvas*> canvases_;
    std::vector<UINode> nodes_;
    std::vector<Graphic*> graphics_;
    std::function<UIInputState()> provider_;

    // Pointer state between frames.
    std::vector<std::pair<GameObject*, std::weak_ptr<LifeToken>>> hovered_;
    Target press_, click_, drag_;
    bool dragging_ = false, eligibleForClick_ = false, pressActive_ = false;
    Vec2 pressPosition_, lastPointer_;
    bool lastHasPointer_ = false;
    bool installed_ = false;
};

namespace UI {
// Converts a screen point into a rectangle's own space (as laid out last).
bool ScreenToLocal(const RectTransform& rt, Vec2 screen, Vec2& local);
// Screen rectangle (axis-aligned bounds) of an interface object; false when not laid out.
bool ScreenRect(const GameObject* obj, Rect& out);
// Clicks the active, visible, interactable control of that name (the top-most when
// several); false when there is none.
bool ClickByName(const std::string& name);
// Why ClickByName finds nothing to click under that name: no such control, hidden,
// outside the window, covered or not usable now. Empty when a click would work.
std::string ClickProblem(const std::string& name);
// Names of the controls on screen that ClickByName would click, bottom to top.
std::vector<std::string> ClickableNames();
}  // namespace UI

}  // namespace Engine
