/*
 * Builds rect trees, runs a frame and compares the resulting sizes and positions with hand-worked
 * numbers. Settings on anchors, layout groups and fitters take effect in that frame, so the tests
 * run one before they read the layout. Two spaces appear: canvas units from the centre with y up
 * for layout, and window pixels from the top left with y down for `UI::ScreenRect`.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UITest::UIFixture;

namespace {
// Half a unit of tolerance absorbs rounding in the scale between canvas units and pixels.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.5f);
    EXPECT_NEAR(r.y, y, 0.5f);
    EXPECT_NEAR(r.width, w, 0.5f);
    EXPECT_NEAR(r.height, h, 0.5f);
}
}  // namespace

// A corner button, a stretched bar and a centred panel on the three screen shapes: the
// canvas keeps 1080 units of height, and anchors follow the screen's edges.
// The canvas keeps the whole 1920 x 1080 reference on screen: it matches the height on
// wide screens and the width on narrow and tall ones.
TEST_F(UIFixture, AnchorsFollowTheScreenFrom9x21To21x9) {
    struct Case {
        // 1280 x 960 is narrower than 16:9, so the width is matched: the scale is 1280 / 1920 =
        // 2/3 and the height becomes 960 / (2/3) = 1440. 2520 x 1080 is wider, so the height is
        // matched and the canvas widens to 2520.
        float w, h, canvasW, canvasH;
    } cases[] = {{1920, 1080, 1920, 1080}, {1280, 960, 1920, 1440}, {2520, 1080, 2520, 1080},
                 {3840, 2160, 1920, 1080}, {720, 1680, 1920, 4480}, {720, 1200, 1920, 3200}};
    auto* corner = Rect("Corner", {-60, -60}, {100, 100});
    // Pinned to the top right with its centre 60 in from both edges: half of 100 puts its left
    // side 110 from the right edge and its top 10 below the upper one.
    corner->anchorMin = corner->anchorMax = {1, 1};
    auto* bar = Rect("Bar", {0, 50}, {0, 100});
    // Anchored along the bottom edge; width 0 means nothing added to the full span, and a centre
    // at 50 makes it fill the lowest 100 units.
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    auto* centre = Panel("Centre", {0, 0}, {400, 200});
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        Screen(c.w, c.h);
        Frame();
        float k = c.w / c.canvasW;  // pixels per canvas unit
        // Both axes must give the same scale, or the interface would be stretched.
        EXPECT_NEAR(c.h / c.canvasH, k, 1e-4f);
        EXPECT_NEAR(canvas->size().x, c.canvasW, 0.5f);
        EXPECT_NEAR(canvas->size().y, c.canvasH, 0.5f);
        // Inside the fixture `Rect` names the helper that makes objects, so the type needs its
        // namespace.
        Engine::Rect r;
        ASSERT_TRUE(UI::ScreenRect(corner->gameObject(), r));
        ExpectRect(r, c.w - 110 * k, 10 * k, 100 * k, 100 * k);
        ASSERT_TRUE(UI::ScreenRect(bar->gameObject(), r));
        ExpectRect(r, 0, c.h - 100 * k, c.w, 100 * k);
        ASSERT_TRUE(UI::ScreenRect(centre->gameObject(), r));
        ExpectRect(r, c.w / 2 - 200 * k, c.h / 2 - 100 * k, 400 * k, 200 * k);
    }
}

TEST_F(UIFixture, HundredCanvasUnitsAreOneWorldUnitFromTheScreenCentre) {
    auto* panel = Rect("Panel", {0, 0}, {1200, 800});
    panel->SetAnchoredPosition({300, -200});
    EXPECT_NEAR(panel->transform().position().x, 3, 1e-4f);
    EXPECT_NEAR(panel->transform().position().y, -2, 1e-4f);
    // Moving the transform in world terms reads back as layout.
    panel->transform().SetPosition({-18, 11, 0});
    Frame();
    // The panel is 1200 x 800, so its right edge is at -1800 + 600 = -1200, beyond the screen's
    // left edge at -960, and its bottom edge at 1100 - 400 = 700 is above the top at 540.
    EXPECT_NEAR(panel->GetAnchoredPosition().x, -1800, 1e-2f);
    EXPECT_NEAR(panel->GetAnchoredPosition().y, 1100, 1e-2f);
    Engine::Rect r;
    ASSERT_TRUE(UI::ScreenRect(panel->gameObject(), r));
    EXPECT_LT(r.x + r.width, 1);   // left of the screen
    EXPECT_LT(r.y + r.height, 1);  // above it
}

TEST_F(UIFixture, OffsetsShiftAStretchedPage) {
    auto* page = Rect("Page", {0, 0}, {0, 0});
    page->anchorMin = {0, 0};
    page->anchorMax = {1, 1};
    // Both offsets move by the same 1920, so the page keeps its parent's size and slides one
    // screen to the right, 19.2 world units.
    page->SetOffsetMin({1920, 0});
    page->SetOffsetMax({1920, 0});
    EXPECT_NEAR(page->size().x, 1920, 1e-3f);
    EXPECT_NEAR(page->transform().position().x, 19.2f, 1e-4f);
    EXPECT_NEAR(page->offsetMin().x, 1920, 1e-3f);
    EXPECT_NEAR(page->offsetMax().y, 0, 1e-3f);
}

TEST_F(UIFixture, HorizontalAndVerticalGroupsPlaceChildrenInOrder) {
    auto* row = Rect("Row", {0, 0}, {500, 100});
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {10, 10, 5, 5};
    h->spacing = 20;
    h->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = Rect("Cell", {0, 0}, {50, 40}, row->gameObject());
    kids[1]->gameObject()->SetActive(false);  // inactive children take no place
    Frame();
    // Positions are of cell centres, from the row's middle: left edge -250, padding 10, half a
    // cell 25.
    EXPECT_NEAR(kids[0]->transform().localPosition().x, -250 + 10 + 25, 1e-3f);
    // One cell and one gap further on, not two: the inactive child takes neither width nor
    // spacing.
    EXPECT_NEAR(kids[2]->transform().localPosition().x, -250 + 10 + 50 + 20 + 25, 1e-3f);
    EXPECT_NEAR(kids[0]->transform().localPosition().y, 0, 1e-3f);

    auto* col = Rect("Col", {0, 0}, {200, 400});
    auto* v = col->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    // The column sets the children's width, 10 becoming 200, but leaves their heights of 30 and 50
    // alone.
    v->childControlWidth = v->childForceExpandWidth = true;
    auto* a = Rect("A", {0, 0}, {10, 30}, col->gameObject());
    auto* b = Rect("B", {0, 0}, {10, 50}, col->gameObject());
    Frame();
    EXPECT_NEAR(a->size().x, 200, 1e-3f);
    EXPECT_NEAR(a->transform().localPosition().y, 200 - 15, 1e-3f);
    // Counted down from the top edge at 200: A's 30, the gap of 10, then half of B's 50, giving
    // 135.
    EXPECT_NEAR(b->transform().localPosition().y, 200 - 30 - 10 - 25, 1e-3f);
}

TEST_F(UIFixture, GridFillsRowsAndFitterSizesContent) {
    auto* grid = Rect("Grid", {0, 0}, {0, 0});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    auto* fit = grid->gameObject()->AddComponent<ContentSizeFitter>();
    // The grid starts with no size at all; the fitter gives it what its cells need.
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    // The cells' own 1 x 1 size is replaced by `cellSize`.
    for (int i = 0; i < 5; ++i) cells.push_back(Rect("Cell", {0, 0}, {1, 1}, grid->gameObject()));
    Frame();
    // Three columns of 100 and two gaps of 10 make 320; five cells need two rows, 2 * 50 + 10 =
    // 110.
    EXPECT_NEAR(grid->size().x, 320, 1e-3f);
    EXPECT_NEAR(grid->size().y, 110, 1e-3f);
    // Fifth cell: second row, second column.
    Vec3 p = cells[4]->transform().localPosition();
    // One column in, the left edge is at -160 + 110, and half a cell more gives 0; y is 55 - 60 -
    // 25 = -30.
    EXPECT_NEAR(p.x, -160 + 110 + 50, 1e-3f);
    EXPECT_NEAR(p.y, 55 - 60 - 25, 1e-3f);
    EXPECT_NEAR(cells[4]->size().x, 100, 1e-3f);
}

TEST_F(UIFixture, AGridOfFewerCellsThanColumnsIsCentredByItsAlignment) {
    auto* grid = Rect("Grid", {0, 0}, {1000, 200});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->spacing = {10, 10};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 12;
    // Alignment goes by the columns in use. Two cells and a gap take 210, so the centres are at
    // -55 and 55; twelve columns would take 1310, more than the grid's width.
    g->childAlignment = TextAnchor::UpperCenter;
    auto* a = Rect("A", {0, 0}, {1, 1}, grid->gameObject());
    auto* b = Rect("B", {0, 0}, {1, 1}, grid->gameObject());
    Frame();
    // Two cells and the gap between them, centred on the grid's middle.
    EXPECT_NEAR(a->transform().localPosition().x, -55, 1e-3f);
    EXPECT_NEAR(b->transform().localPosition().x, 55, 1e-3f);
}

TEST_F(UIFixture, TextFitterFollowsTheText) {
    auto* label = Rect("Label", {0, 0}, {10, 10});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "Hi";
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = FitMode::PreferredSize;
    Frame();
    float shortWidth = label->size().x;
    // The label started 10 wide, so a greater width shows that the fitter has acted.
    EXPECT_GT(shortWidth, 10);
    // Changing the field is enough: the next frame measures the text again.
    t->text = "Hello there";
    Frame();
    EXPECT_GT(label->size().x, shortWidth * 2);
}

TEST_F(UIFixture, AspectRatioFitterCoversOrFitsTheParentUndistorted) {
    auto* holder = Rect("Holder", {0, 0}, {100, 100});
    auto* fitter = holder->gameObject()->AddComponent<Engine::AspectRatioFitter>();
    // Width over height. On a 1920 x 1080 canvas, enveloping keeps the height and widens to 2160,
    // while fitting keeps the width and lowers the height to 960.
    fitter->aspectRatio = 2;
    struct Case {
        Engine::AspectMode mode;
        float w, h;  // screen
        Engine::Vec2 size;
    } cases[] = {{Engine::AspectMode::EnvelopeParent, 1920, 1080, {2160, 1080}},
                 {Engine::AspectMode::EnvelopeParent, 720, 1680, {8960, 4480}},
                 {Engine::AspectMode::EnvelopeParent, 2520, 1080, {2520, 1260}},
                 {Engine::AspectMode::FitInParent, 1920, 1080, {1920, 960}},
                 {Engine::AspectMode::FitInParent, 720, 1680, {1920, 960}}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        // One object goes through the cases, so a mode or screen change must undo the size left by
        // the last one.
        fitter->aspectMode = c.mode;
        Screen(c.w, c.h);
        Frame();
        Engine::Rect local = holder->rect();
        EXPECT_NEAR(local.width, c.size.x, 0.5f);
        EXPECT_NEAR(local.height, c.size.y, 0.5f);
        Engine::Rect r;
        ASSERT_TRUE(UI::ScreenRect(holder->gameObject(), r));
        // `rect()` above is in canvas units, but this one is in pixels, hence the comparison with
        // the window size.
        EXPECT_NEAR(r.x + r.width / 2, c.w / 2, 0.5f);  // centred
        EXPECT_NEAR(r.y + r.height / 2, c.h / 2, 0.5f);
    }
}
