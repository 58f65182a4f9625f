#pragma once
// Automatic placement of an object's active children: in a row, in a column, or in a
// grid of equal cells. Children with a LayoutElement set to ignore are left alone.
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UITypes.h"

namespace Engine {

// Per-child wishes for layout groups; values below zero mean "no wish".
class LayoutElement : public Component {
    BR_COMPONENT(LayoutElement, Component, ignoreLayout, preferredWidth, preferredHeight)
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    BR_FIELDS_BASE(Component, padding, childAlignment)
    // Places the children inside the object's rectangle.
    virtual void Arrange() = 0;
    // Size the group needs for its children, padding included.
    virtual Vec2 Preferred() const = 0;

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle with its top left at (x, y) below the top left of the
    // group's rectangle (y grows downwards), sized w x h.
    static void PlaceChild(RectTransform& child, float x, float y, float w, float h);
};

// Size an object would like: its layout group's, its LayoutElement's or text's wish, or
// else its current size.
Vec2 PreferredSizeOf(const RectTransform& rt);

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    BR_FIELDS_BASE(LayoutGroup, spacing, childControlWidth, childControlHeight,
                   childForceExpandWidth, childForceExpandHeight, reverseArrangement)

protected:
    void ArrangeAxis(bool vertical);
    Vec2 PreferredAxis(bool vertical) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    BR_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void Arrange() override { ArrangeAxis(false); }
    Vec2 Preferred() const override { return PreferredAxis(false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    BR_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void Arrange() override { ArrangeAxis(true); }
    Vec2 Preferred() const override { return PreferredAxis(true); }
};

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
    BR_COMPONENT(GridLayoutGroup, LayoutGroup, cellSize, spacing, startCorner, startAxis,
                 constraint, constraintCount)
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Vec2 Preferred() const override;

private:
    // Columns and rows for n children in a rectangle `width` wide.
    void GridSize(int n, float width, int& cols, int& rows) const;
};

}  // namespace Engine
