/*
 * Sends key presses and scripted clicks to small menus and checks which control takes the focus
 * and which buttons fire. The buttons made by the fixture append their names to one `clicked`
 * list, so its contents show both the order of clicks and the absence of unwanted ones. Keyboard,
 * back button, shortcuts and scripts share a rule seen throughout: a control that is inactive, not
 * interactable or covered does not react. A frame is run after building or changing a menu, before
 * input is sent to it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIScript.h"

using namespace Engine;
using Engine::Input::Key;
using UITest::UIFixture;

namespace {
struct Menu {
    Button* play;
    Button* left;
    Button* right;
    Button* below;
    std::vector<std::string> clicked;
};
}  // namespace

class NavigationTest : public UIFixture {
protected:
    Button* MakeButton(const char* name, Vec2 pos, GameObject* parent = nullptr) {
        auto* b = Panel(name, pos, {160, 80}, parent)->gameObject()->AddComponent<Button>();
        // The listener keeps the pointer and not a copy of the text, so `name` must outlive the
        // button; the string literals passed here do.
        b->onClick.AddListener([this, name] { clicked.push_back(name); });
        return b;
    }
    std::vector<std::string> clicked;
};

TEST_F(NavigationTest, ArrowsMoveToTheNearestButtonAndEnterClicks) {
    auto* play = MakeButton("Play", {0, 0});
    // Set 30 above the row, so a neighbour need not be exactly in line; it is still chosen before
    // FarLeft, which is level but further away.
    auto* left = MakeButton("Left", {-400, 30});
    auto* farLeft = MakeButton("FarLeft", {-800, 0});
    auto* below = MakeButton("Below", {0, -300});
    Frame();
    Key(Key::RightArrow);  // no focus yet: the control nearest the centre takes it
    EXPECT_EQ(UINavigation::Selected(), play);
    EXPECT_TRUE(UINavigation::HighlightVisible());
    Key(Key::LeftArrow);
    EXPECT_EQ(UINavigation::Selected(), left);
    Key(Key::LeftArrow);
    EXPECT_EQ(UINavigation::Selected(), farLeft);
    Key(Key::LeftArrow);  // nothing further: the focus stays
    EXPECT_EQ(UINavigation::Selected(), farLeft);
    // Back through Left to Play, from where Below is straight down.
    Key(Key::RightArrow);
    Key(Key::RightArrow);
    Key(Key::DownArrow);
    EXPECT_EQ(UINavigation::Selected(), below);
    Key(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Below"}));
    // A button that becomes unusable is skipped.
    play->interactable = false;
    Key(Key::UpArrow);
    EXPECT_NE(UINavigation::Selected(), play);
}

TEST_F(NavigationTest, EscapeClicksTheTopScreensBackButtonAndCoveredButtonsAreSkipped) {
    auto* home = MakeButton("Home", {0, 0});
    auto* homeBack = MakeButton("HomeBack", {-700, 400});
    // A back button can be registered by a call, as here, or by adding a `BackButton` component,
    // as on the panel below.
    UINavigation::RegisterBackButton(homeBack);
    Frame();
    Key(Key::Escape);
    EXPECT_EQ(clicked, (std::vector<std::string>{"HomeBack"}));
    // A full-screen panel on top: its close button is the back button, the home ones are covered.
    auto* panel = Panel("Settings", {0, 0}, {1920, 1080});
    auto* close = MakeButton("Close", {700, 400}, panel->gameObject());
    panel->gameObject()->AddComponent<BackButton>();  // no button on the panel: ignored
    close->gameObject()->AddComponent<BackButton>();
    Frame();
    Key(Key::Escape);
    // Both back buttons are active; the one on top wins, since the panel covers the other.
    EXPECT_EQ(clicked.back(), "Close");
    EXPECT_TRUE(UINavigation::BackHandledThisFrame());
    Key(Key::DownArrow);
    // Close is the one button not covered, so it takes the focus although it lies up in a corner
    // and the key was Down.
    EXPECT_EQ(UINavigation::Selected(), close);
    // Clicking by name obeys the same covering rule as the keys.
    EXPECT_FALSE(UI::ClickByName("Home"));
    panel->gameObject()->SetActive(false);
    Frame();
    Key(Key::Escape);
    // HomeBack works again without being registered a second time.
    EXPECT_EQ(clicked.back(), "HomeBack");
    EXPECT_TRUE(UI::ClickByName("Home"));
    (void)home;
}

TEST_F(NavigationTest, FocusedSliderTakesLeftAndRight) {
    auto* s = Panel("Volume", {0, 0}, {400, 40})->gameObject()->AddComponent<Slider>();
    s->value = 0.5f;
    MakeButton("Below", {0, -200});
    Frame();
    UINavigation::SetSelected(s);
    // Left and right step the value by 0.1 instead of moving the focus: 0.5 to 0.6, then two steps
    // back to 0.4.
    Key(Key::RightArrow);
    EXPECT_NEAR(s->value, 0.6f, 1e-5f);
    Key(Key::LeftArrow);
    Key(Key::LeftArrow);
    EXPECT_NEAR(s->value, 0.4f, 1e-5f);
    // Up and down are not used for the value, so the focus can leave the slider.
    Key(Key::DownArrow);
    EXPECT_EQ(UINavigation::Selected()->name(), "Below");
}

TEST_F(NavigationTest, ScriptedClickPicksTheTopMostVisibleControlByName) {
    // Two buttons share a name without overlapping; the one made later counts as the top one.
    auto* under = MakeButton("Ok", {-300, 0});
    auto* over = MakeButton("Ok", {300, 0});
    auto* hidden = MakeButton("Hidden", {0, 300});
    hidden->gameObject()->SetActive(false);
    MakeButton("Offscreen", {3000, 0});
    std::vector<int> order;
    under->onClick.AddListener([&] { order.push_back(1); });
    over->onClick.AddListener([&] { order.push_back(2); });
    Frame();
    EXPECT_TRUE(UI::ClickByName("Ok"));
    EXPECT_EQ(order, (std::vector<int>{2}));
    // With the top match unusable, the search goes on to the next control of that name and does
    // not give up.
    over->interactable = false;
    EXPECT_TRUE(UI::ClickByName("Ok"));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    EXPECT_FALSE(UI::ClickByName("Hidden"));
    EXPECT_FALSE(UI::ClickByName("Offscreen"));
    EXPECT_FALSE(UI::ClickByName("Nothing"));
    // Lists what could be clicked now, so the disabled Ok, the inactive button and the one outside
    // the window are left out.
    EXPECT_EQ(UI::ClickableNames(), (std::vector<std::string>{"Ok"}));
}

TEST_F(NavigationTest, UIScriptParsesRunsAndRejectsBadLines) {
    MakeButton("qz_PlayBtn", {0, 0});
    Frame();
    UIScript script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# menu\n0.5 click qz_PlayBtn\n1 dump\n1.5 key Escape\n", "s.txt", &error))
        << error;
    std::ostringstream out;
    // Runs the lines whose time has come: none at 0.4, then both the click at 0.5 and the dump due
    // exactly at 1.0.
    script.Apply(0.4, out);
    EXPECT_TRUE(clicked.empty());
    script.Apply(1.0, out);
    EXPECT_EQ(clicked, (std::vector<std::string>{"qz_PlayBtn"}));
    EXPECT_EQ(out.str(), "{\"ui\":[\"qz_PlayBtn\"],\"t\":1}\n");
    script.Apply(2, out);
    // The script has sent the key; a frame is needed for it to show as pressed.
    Frame();
    EXPECT_TRUE(Engine::Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(script.finished());

    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"x click A", "s:1: expected a time"},
        {"1 click A\n0.5 dump", "s:2: time goes back"},
        {"1 click", "s:1: click needs a control name"},
        {"1 key Banana", "s:1: unknown key \"Banana\""},
        {"\n\n1 jump", "s:3: unknown action \"jump\""},
    };
    for (auto& b : bad) {
        // A new script for each text, so the time reached in one cannot affect the check for time
        // going back in the next.
        UIScript s;
        EXPECT_FALSE(s.Parse(b.text, "s", &error)) << b.text;
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
    }
}

TEST_F(NavigationTest, ScriptedClicksThatCannotHappenSayWhy) {
    MakeButton("Offscreen", {3000, 0});
    auto* faded = MakeButton("Faded", {-400, 0});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    MakeButton("Covered", {400, 0});
    // Made after the button and larger than its 160 x 80, so it hides it completely.
    Panel("Cover", {400, 0}, {300, 300});
    MakeButton("Off", {0, 300})->interactable = false;
    // An inactive control gets the same answer as a name that does not exist.
    MakeButton("Closed", {0, -300})->gameObject()->SetActive(false);
    Frame();
    struct Case {
        const char* name;
        const char* problem;
    } cases[] = {{"Offscreen", "\"Offscreen\" is outside the window"},
                 {"Faded", "\"Faded\" is hidden (faded out)"},
                 {"Covered", "\"Covered\" is covered by \"Cover\""},
                 {"Off", "\"Off\" cannot be clicked now"},
                 {"Closed", "no control \"Closed\" is shown"},
                 {"Nothing", "no control \"Nothing\" is shown"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reports the reason without clicking; an empty string, as for "Fine" below, means that
        // the click would work.
        EXPECT_EQ(UI::ClickProblem(c.name), c.problem);
        UIScript script;
        ASSERT_TRUE(script.Parse(std::string("0 click ") + c.name, "s", nullptr));
        std::ostringstream out;
        // A click that cannot be done becomes a warning in the output with the same reason, and no
        // listener is called.
        script.Apply(0, out);
        EXPECT_EQ(out.str(),
                  std::string("warning: ui script at 0 s: click not done: ") + c.problem + "\n");
    }
    EXPECT_TRUE(clicked.empty());
    MakeButton("Fine", {0, 0});
    Frame();
    EXPECT_EQ(UI::ClickProblem("Fine"), "");
}

TEST_F(NavigationTest, EnterClicksTheScreensMainButtonAndShortcutsTakeTheirKeys) {
    auto* play = MakeButton("Play", {0, 0});
    play->gameObject()->AddComponent<DefaultButton>();
    auto* next = MakeButton("Next", {600, 0});
    // The key is given by name, in the same field for arrows and letters.
    next->gameObject()->AddComponent<KeyShortcut>()->key = "RightArrow";
    auto* restart = MakeButton("Restart", {-600, 0});
    restart->gameObject()->AddComponent<KeyShortcut>()->key = "R";
    Frame();
    // The main button has the focus from the start, without the frame; Space is the
    // game's action key and leaves it alone.
    EXPECT_EQ(UINavigation::Selected(), play);
    EXPECT_FALSE(UINavigation::HighlightVisible());
    Key(Key::Space);
    EXPECT_TRUE(clicked.empty());
    Key(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play"}));
    // The arrow clicks its button and moves no focus.
    Key(Key::RightArrow);
    Key(Key::R);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Next", "Restart"}));
    EXPECT_FALSE(UINavigation::HighlightVisible());
    // An arrow without a shortcut shows the focus, on the main button.
    Key(Key::DownArrow);
    EXPECT_TRUE(UINavigation::HighlightVisible());
    EXPECT_EQ(UINavigation::Selected(), play);
    // A panel on top brings its own main button; the covered shortcut does nothing.
    Panel("Sheet", {0, 0}, {1920, 1080});
    auto* ok = MakeButton("Ok", {0, -200});
    ok->gameObject()->AddComponent<DefaultButton>();
    Frame();
    // Next is still active under the sheet, but its shortcut adds no entry; the Return that
    // follows goes to the new main button.
    Key(Key::RightArrow);
    Key(Key::Return);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Play", "Next", "Restart", "Ok"}));
    // Without the panel's button, the covered main button cannot be clicked either.
    ok->gameObject()->SetActive(false);
    Frame();
    Key(Key::Return);
    // The count stays at four: with Ok gone the sheet still covers Play, so Return has nothing to
    // click.
    EXPECT_EQ(clicked.size(), 4u);
}
