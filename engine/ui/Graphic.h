#pragma once
// Base of everything an interface draws (images, texts): colour, whether it takes
// pointer hits, and the tint that controls fade in on press and hover.
#include "engine/core/Component.h"
#include "engine/render/Draw.h"

namespace Engine {

class RectTransform;

// Where a graphic lands on screen this frame: screen = origin + ax * x + ay * y for a
// point (x, y) of its rectangle's space.
struct UIDrawArgs {
    Vec2 origin, ax, ay;
    Rect rect;
    float alpha = 1;  // group alpha above the graphic
    DrawKey key;
    Vec2 ToScreen(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
    // Screen pixels per canvas unit along x.
    float PixelsPerUnit() const { return ax.Length(); }
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    BR_FIELDS_BASE(Component, color, raycastTarget)

    virtual void Draw(const UIDrawArgs& args) const = 0;
    // Size the graphic would like in canvas units (layout groups, size fitters); x or y
    // below zero means it has no wish on that axis.
    virtual Vec2 PreferredSize() const { return {-1, -1}; }
    RectTransform* rectTransform() const;

    // The colour multiplied in by controls; fades to `target` over `duration` real seconds.
    void CrossFadeColor(Color target, float duration, bool instant = false);
    Color tint() const { return tint_; }
    void UpdateTint(float realDt);
    // Colour to draw with: own colour, tint and group alpha.
    Color DrawColor(float groupAlpha) const {
        Color c = color * tint_;
        c.a *= groupAlpha;
        return c;
    }

private:
    Color tint_{1, 1, 1, 1};
    Color tintFrom_{1, 1, 1, 1};
    Color tintTo_{1, 1, 1, 1};
    float tintTime_ = 0, tintDuration_ = 0;
};

}  // namespace Engine
