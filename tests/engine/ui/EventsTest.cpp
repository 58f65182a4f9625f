/*
 * Moves, presses and releases a pointer over small canvases and checks which object is hit and how
 * buttons, toggles, sliders and scroll views answer. Pointer positions are in the same units as
 * the panels', measured from the canvas centre with y pointing up. Where the order of
 * notifications matters, logging components write to one shared list, which the test clears first.
 * Other tests count listener calls, so they also catch reports that should not have been made.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using UITest::UIFixture;

namespace {
// Logs the pointer notifications its object receives.
class PointerLog : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
    BR_COMPONENT(PointerLog, Component)
public:
    // One list for all instances, so the entries of different objects keep their true order. It
    // lives as long as the program and has to be cleared by the test that reads it.
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    // Entries read as object name, dot, event, such as "Front.enter".
    void Put(const char* what) { Log().push_back(name() + "." + what); }
    void OnPointerEnter(const PointerEventData&) override { Put("enter"); }
    void OnPointerExit(const PointerEventData&) override { Put("exit"); }
    void OnPointerDown(const PointerEventData&) override { Put("down"); }
    void OnPointerUp(const PointerEventData&) override { Put("up"); }
    void OnPointerClick(const PointerEventData&) override { Put("click"); }
};
using Strings = std::vector<std::string>;
}  // namespace

BR_REGISTER_COMPONENT(PointerLog)

TEST_F(UIFixture, TopMostTargetGetsEnterDownUpClickThenExit) {
    auto* back = Panel("Back", {0, 0}, {400, 400});
    back->gameObject()->AddComponent<PointerLog>();
    auto* front = Panel("Front", {50, 0}, {100, 100});
    front->gameObject()->AddComponent<PointerLog>();
    PointerLog::Log().clear();
    // x = 50 lies inside both panels; Front was made later, so it is on top and alone gets the
    // events.
    Move(At(50, 0));
    Press(At(50, 0));
    Release(At(50, 0));
    // At -150 there is only Back, which spans -200 to 200. The old target's exit comes before the
    // new one's enter.
    Move(At(-150, 0));
    Move(At(900, 0));
    EXPECT_EQ(PointerLog::Log(), (Strings{"Front.enter", "Front.down", "Front.up", "Front.click",
                                          "Front.exit", "Back.enter", "Back.exit"}));
}

TEST_F(UIFixture, HitsSkipNonTargetsBlockedGroupsAndClippedContent) {
    auto* back = Panel("Back", {0, 0}, {400, 400});
    auto* label = Panel("Label", {0, 0}, {400, 400});
    // The label covers Back completely, but without being a target it lets the hit through.
    label->raycastTarget = false;
    Frame();
    EXPECT_EQ(UISystem::Get().Raycast(At(0, 0))->object, back->gameObject());
    auto* cover = Panel("Cover", {0, 0}, {400, 400});
    auto* group = cover->gameObject()->AddComponent<CanvasGroup>();
    // The image is still a raycast target; the group alone makes it transparent to the pointer.
    group->blocksRaycasts = false;
    Frame();
    EXPECT_EQ(UISystem::Get().Raycast(At(0, 0))->object, back->gameObject());
    group->blocksRaycasts = true;
    Frame();
    EXPECT_EQ(UISystem::Get().Raycast(At(0, 0))->object, cover->gameObject());
    // A rotated, scaled control is hit inside its turned outline only.
    auto* turned = Panel("Turned", {600, 0}, {200, 20});
    // Turned by 90 degrees, the 200 x 20 strip covers x 590 to 610 and y -100 to 100. So (600, 90)
    // hits, and (690, 0), which the unturned strip would contain, misses.
    turned->transform().SetLocalEulerAngles({0, 0, 90});
    Frame();
    EXPECT_EQ(UISystem::Get().Raycast(At(600, 90))->object, turned->gameObject());
    EXPECT_EQ(UISystem::Get().Raycast(At(690, 0)), nullptr);
    // Content outside a masked viewport takes no hits.
    auto* view = Panel("View", {-600, 0}, {100, 100});
    view->gameObject()->AddComponent<RectMask2D>();
    // The item covers y 30 to 130 and the viewport ends at 50: y 110 is on the item but clipped
    // away, y 40 is inside both.
    auto* item = Panel("Item", {0, 80}, {100, 100}, view->gameObject());
    Frame();
    EXPECT_EQ(UISystem::Get().Raycast(At(-600, 110)), nullptr);
    EXPECT_EQ(UISystem::Get().Raycast(At(-600, 40))->object, item->gameObject());
}

TEST_F(UIFixture, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    auto* img = Panel("Play", {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Press(At(0, 0));
    EXPECT_LT(img->tint().r, 1.0f);  // pressed tint
    Release(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // A press that starts on the button and ends at x = 500, well past its edge at 100, is no
    // click.
    Press(At(0, 0));
    Move(At(500, 0));
    Release(At(500, 0));
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Press(At(0, 0));
    Release(At(0, 0));
    EXPECT_EQ(clicks, 1);
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    button->interactable = true;
    // The button itself is interactable again; a group that is not is enough to stop the click.
    group->interactable = false;
    Press(At(0, 0));
    Release(At(0, 0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, ToggleAndSliderReportChanges) {
    auto* tImg = Panel("Retry", {-300, 0}, {80, 80});
    auto* toggle = tImg->gameObject()->AddComponent<Toggle>();
    auto* check = Panel("Check", {0, 0}, {60, 60}, tImg->gameObject());
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle starts switched on, so the first click turns it off and hides the check mark
    // with it.
    Press(At(-300, 0));
    Release(At(-300, 0));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->enabled());
    toggle->SetIsOn(false);  // no change, no report
    // Changes the state without calling the listeners, so the click's `false` stays the single
    // entry.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen, (std::vector<bool>{false}));

    auto* track = Panel("Music", {200, 0}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    auto* fill = Rect("Fill", {0, 0}, {0, 0}, track->gameObject());
    // Anchored over the whole track; the slider then shows its value by moving anchorMax.x, 75 of
    // 100 giving 0.75.
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    slider->fillRect = fill;
    // The track is the fill's parent: here the slider itself.
    slider->minValue = 0;
    slider->maxValue = 100;
    slider->wholeNumbers = true;
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    // 150 is clamped to 100 and reported; setting 100 again reports nothing; 42.6 is rounded to 43
    // because of `wholeNumbers`.
    slider->SetValue(150);
    EXPECT_EQ(slider->value, 100);
    slider->SetValue(100);
    slider->SetValue(42.6f);
    EXPECT_EQ(values, (std::vector<float>{100, 43}));
    values.clear();
    // Press at a quarter of the track, drag to three quarters.
    Press(At(100, 0));
    // The track spans x 0 to 400, so 100 is a quarter of it: 25 on the range 0 to 100. A press
    // sets the value without any drag.
    EXPECT_EQ(slider->value, 25);
    Move(At(200, 0));
    Move(At(300, 0));
    Release(At(300, 0));
    EXPECT_EQ(slider->value, 75);
    // The move through 200 may add reports in between, so just the first and last are pinned down.
    EXPECT_EQ(values.front(), 25);
    EXPECT_EQ(values.back(), 75);
    Frame();
    EXPECT_NEAR(fill->anchorMax.x, 0.75f, 1e-5f);
}

TEST_F(UIFixture, ScrollViewDragsWheelsAndKeepsChildButtonsFromClicking) {
    auto* view = Panel("View", {0, 0}, {400, 300});
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = Rect("Content", {0, 0}, {400, 900}, view->gameObject());
    // Hung from the top edge of the view, so the anchored y is the distance scrolled: 0 at the
    // top, 900 - 300 = 600 at the bottom.
    content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1};
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollMovement::Clamped;
    scroll->inertia = false;
    auto* item = Panel("Item", {0, -50}, {400, 100}, content->gameObject());
    item->rectTransform()->anchorMin = item->rectTransform()->anchorMax = {0.5f, 1};
    int clicks = 0;
    item->gameObject()->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    // The item covers y 50 to 150, so the press lands on its button before the drag begins.
    Press(At(0, 100));
    Move(At(0, 160));
    Move(At(0, 400));
    Release(At(0, 400));
    EXPECT_EQ(clicks, 0);
    // The pointer went from 100 to 400 and the content follows by the full 300, with nothing lost
    // at the start of the drag. That is half of the 600 available, hence 0.5.
    EXPECT_NEAR(content->GetAnchoredPosition().y, 300, 0.5f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-3f);
    // The wheel and the clamp at the bottom.
    Engine::Input::InjectScroll(-20);
    // Brings the pointer back over the view, where the wheel takes effect; clamped movement holds
    // the content at the bottom, normalized y 0.
    Move(At(0, 0));
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3f);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content->GetAnchoredPosition().y, 0, 1e-3f);
}

TEST_F(UIFixture, ControlLooksDisabledWhileItOrAGroupAboveTakesNoInput) {
    auto* img = Panel("Play", {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    // The tint fades over several frames, so it is compared after enough of them have passed.
    auto settle = [&] {
        for (int i = 0; i < 12; ++i) Frame();
    };
    settle();
    EXPECT_EQ(img->tint().a, 1);
    button->interactable = false;
    settle();
    EXPECT_EQ(img->tint().a, button->disabledColor.a);
    button->interactable = true;
    // The group sits on the canvas, not on the button, so the look has to follow a change further
    // up the tree.
    auto* group = canvasObj->AddComponent<CanvasGroup>();
    group->interactable = false;
    settle();
    EXPECT_EQ(img->tint().a, button->disabledColor.a);
    group->interactable = true;
    settle();
    EXPECT_EQ(img->tint().a, 1);
}
