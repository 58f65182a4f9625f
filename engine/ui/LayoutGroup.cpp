/*
 * Measures and places the children of row, column and grid layouts. Measuring is recursive:
 * PreferredSizeOf asks a nested group for its wish, and a row or column in turn asks
 * PreferredSizeOf about its own children. Arranging works out offsets from the parent's top left
 * corner, y growing downwards, and hands them to PlaceChild. Both passes take their children from
 * LayoutChildren, so they agree on which ones count.
 */
#include "engine/ui/LayoutGroup.h"

#include <cmath>

#include "engine/ui/Graphic.h"

namespace Engine {

BR_REGISTER_COMPONENT(Engine::LayoutElement)
BR_REGISTER_COMPONENT(Engine::HorizontalLayoutGroup)
BR_REGISTER_COMPONENT(Engine::VerticalLayoutGroup)
BR_REGISTER_COMPONENT(Engine::GridLayoutGroup)

Vec2 PreferredSizeOf(const RectTransform& rt) {
    Vec2 s = rt.size();
    // An active layout group decides alone: graphics and a layout element on the same object are
    // not consulted.
    if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled())
        return g->Preferred();
    for (auto* gr : rt.gameObject()->GetComponents<Graphic>()) {
        if (!gr->enabled()) continue;
        Vec2 p = gr->PreferredSize();
        // The first enabled graphic with a wish on both axes wins; one with a wish on a single
        // axis is passed over.
        if (p.x >= 0 && p.y >= 0) {
            s = p;
            break;
        }
    }
    if (auto* e = ExactComponent<LayoutElement>(rt.gameObject())) {
        // Each axis is overridden separately, and a negative value keeps what was measured so far.
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
    }
    return s;
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (GameObject* ch : gameObject()->children()) {
        if (!ch->activeSelf()) continue;
        auto* rt = RectTransformOf(ch);
        if (!rt) continue;
        if (auto* e = ExactComponent<LayoutElement>(ch); e && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

void LayoutGroup::PlaceChild(RectTransform& c, float x, float y, float w, float h) {
    // With the anchor at the parent's top left and y pointing up, the downward offset is negated
    // after adding the pivot's distance from the child's top left. With a centred pivot, x 10, y
    // 20 and size 100 x 40, the anchored position is (60, -40).
    c.anchorMin = c.anchorMax = {0, 1};
    c.sizeDelta = {w, h};
    c.SetAnchoredPosition({x + c.pivot.x * w, -(y + (1 - c.pivot.y) * h)});
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredAxis(bool vertical) const {
    auto kids = LayoutChildren();
    float main = 0, cross = 0;
    for (auto* k : kids) {
        Vec2 p = PreferredSizeOf(*k);
        main += vertical ? p.y : p.x;
        cross = std::max(cross, vertical ? p.x : p.y);
    }
    // There is one gap fewer than there are children.
    if (kids.size() > 1) main += spacing * static_cast<float>(kids.size() - 1);
    float padMain = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    float padCross = vertical ? padding.left + padding.right : padding.top + padding.bottom;
    return vertical ? Vec2{cross + padCross, main + padMain}
                    : Vec2{main + padMain, cross + padCross};
}

void HorizontalOrVerticalLayoutGroup::ArrangeAxis(bool vertical) {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = LayoutChildren();
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    Rect r = self->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    float innerMain = vertical ? innerH : innerW, innerCross = vertical ? innerW : innerH;
    bool controlMain = vertical ? childControlHeight : childControlWidth;
    bool controlCross = vertical ? childControlWidth : childControlHeight;
    bool expandMain = vertical ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical ? childForceExpandWidth : childForceExpandHeight;

    std::vector<Vec2> sizes;
    float total = 0;
    for (auto* k : kids) {
        Vec2 cur = k->size();
        // A child's wish (which may walk its own children) only matters when it is used.
        Vec2 p = controlMain || controlCross ? PreferredSizeOf(*k) : cur;
        float m = controlMain ? (vertical ? p.y : p.x) : (vertical ? cur.y : cur.x);
        // A controlled child fills the whole inner cross size when expansion is on, else it gets
        // its preferred size; an uncontrolled child keeps its current one.
        float c = controlCross ? (expandCross ? innerCross : (vertical ? p.x : p.y))
                               : (vertical ? cur.x : cur.y);
        sizes.push_back({m, c});
        total += m;
    }
    const float n = static_cast<float>(kids.size());
    total += spacing * (n - 1);
    // Clamped at zero, so children that need too much room start at the padding and run over the
    // far side.
    float extra = std::max(0.0f, innerMain - total);
    // Spare room is split evenly: 300 units with two children of 100 and spacing 20 leave 80, so
    // each cell becomes 140.
    float cellExtra = expandMain ? extra / n : 0;
    float alignMain = vertical ? AnchorFractionY(childAlignment) : AnchorFractionX(childAlignment);
    float alignCross = vertical ? AnchorFractionX(childAlignment) : AnchorFractionY(childAlignment);
    // Expanded cells already use up the spare room; otherwise the whole run is shifted by the
    // alignment.
    float pos = expandMain ? 0 : extra * alignMain;
    for (size_t i = 0; i < kids.size(); ++i) {
        float cell = sizes[i].x + cellExtra;
        // A controlled child grows to fill its cell, while an uncontrolled one keeps its size and
        // is aligned inside the cell by the next line.
        float size = controlMain ? cell : sizes[i].x;
        float at = pos + (cell - size) * alignMain;
        float crossAt = (innerCross - sizes[i].y) * alignCross;
        if (vertical)
            PlaceChild(*kids[i], padding.left + crossAt, padding.top + at, sizes[i].y, size);
        else
            PlaceChild(*kids[i], padding.left + at, padding.top + crossAt, size, sizes[i].y);
        pos += cell + spacing;
    }
}

void GridLayoutGroup::GridSize(int n, float width, int& cols, int& rows) const {
    int count = std::max(1, constraintCount);
    // Fewer children than the fixed count fill only the columns (rows) they need, so an
    // aligned grid of a few cells sits where its alignment says.
    if (constraint == GridConstraint::FixedColumnCount) {
        cols = std::min(count, std::max(n, 1));
        // Integer division rounded up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == GridConstraint::FixedRowCount) {
        rows = std::min(count, std::max(n, 1));
        cols = (n + rows - 1) / rows;
    } else {
        // A negative width means that none is known, as when Preferred measures; the grid then
        // aims at a square, 5 children giving 3 columns and 2 rows.
        if (width < 0) {
            cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
        } else {
            float inner = width - padding.left - padding.right;
            // A row has one gap fewer than cells, so one spacing is added before dividing: inner
            // width 320 with cells of 100 and spacing 10 gives 330 / 110 = 3. The small term keeps
            // float rounding from losing a column that fits exactly.
            cols =
                std::max(1, static_cast<int>(std::floor((inner + spacing.x + 1e-3f) /
                                                        std::max(cellSize.x + spacing.x, 1e-3f))));
        }
        rows = (n + cols - 1) / cols;
    }
    cols = std::max(cols, 1);
    rows = std::max(rows, 1);
}

Vec2 GridLayoutGroup::Preferred() const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = 1, rows = 1;
    GridSize(std::max(n, 1), -1, cols, rows);
    // GridSize returns at least one cell, so an empty grid is reset here and asks only for its
    // padding.
    if (n == 0) cols = rows = 0;
    return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    Rect r = self->rect();
    int cols = 1, rows = 1;
    GridSize(n, r.width, cols, rows);
    float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
    float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    // The block is aligned as a whole; when it is larger than the inner area the difference is
    // negative and a centred block overhangs both sides equally.
    float x0 = padding.left + (innerW - blockW) * AnchorFractionX(childAlignment);
    float y0 = padding.top + (innerH - blockH) * AnchorFractionY(childAlignment);
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Horizontal fills row by row, otherwise column by column. In a grid of 3 columns and 2
        // rows, child 3 goes to column 0, row 1 in the first case and column 1, row 1 in the
        // second.
        int col = startAxis == GridAxis::Horizontal ? i % cols : i / rows;
        int row = startAxis == GridAxis::Horizontal ? i / cols : i % rows;
        // Mirroring runs over the full column count, so an incomplete row filled horizontally
        // starts at the block's right edge.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        PlaceChild(*kids[i], x0 + col * (cellSize.x + spacing.x),
                   y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

}  // namespace Engine
