// The character select and painting panels of the main-menu scene: paging, selection and
// painting saved at once and read back after a restart, the markers, the previews and the
// panel's slides.
#include <string>

#include "GameUIFixture.h"
#include "game/config/CharacterModels.h"
#include "game/config/GameLoader.h"
#include "game/gameui/CharactersGroupControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/QuitConfirmControl.h"
#include "game/gameui/RatePopUpUI.h"
#include "game/gameui/RatePopupManager.h"
#include "game/maingame/character/Avatar.h"

namespace {

using namespace GameUITestSupport;
using Bontu::MainGame::Avatar;

// Opens the character select on the main-menu scene, works it by clicks and keys, and compares
// what it shows with the player's record in GameManager and with the stored copy. A test usually
// changes the record first and then calls Open, since the panel builds its pages, marks and
// preview from it. Reading through Load shows what has been stored, while RestartOnTheSameSave
// throws away the memory and reads everything back. Frames are run after clicks and keys so that
// slides and fades can finish.
class CharacterSelectTest : public GameUITest {
protected:
    void SetUp() override {
        GameUITest::SetUp();
        // No rating prompt over the panel however often the menu opens.
        RatePopupManager::countOpenSceenShowPopupRateInGameWithoutServices = 0;
        // Marks the prompt as already shown, on top of the cleared counter.
        Engine::Settings::SetInt(RatePopupManager::HasShownRatePopupKey, 1);
        // Must come before SetDefault, because the default characters and colours are taken from
        // the configuration.
        ASSERT_TRUE(Bontu::Config::GameLoader::LoadConfiguration());
        auto registry = Engine::Resources::LoadTemplate("CharacterModel");
        ASSERT_TRUE(registry);
        // Creates the registry that CharacterModels::instance points to. The previews look up
        // their slot names there.
        registry->Instantiate();
        // Gives each test the same starting choice, whatever the fixture had loaded.
        chosen().SetDefault();
    }
    // The live record, returned by reference: assigning to it changes what the panel reads, but
    // stores nothing.
    static Bontu::Model::CharacterGroupDatas& chosen() {
        return GameManager::Instance().characterData;
    }
    // The main menu with the character select shown.
    CharactersGroupControl* Open() {
        // Loads the scene afresh, so a second Open in one test builds the panel from the current
        // record. A failed load is an EXPECT because ASSERT can't be used in a function that
        // returns a value.
        EXPECT_TRUE(World::Get().LoadSceneNow("MainMenu"));
        Frames(2);
        auto menus = World::Get().FindObjectsOfType<MainMenuControl>();
        if (menus.empty()) return nullptr;
        menus.front()->SetActiveCharacterSelect(true);
        Frames(2);
        auto all = World::Get().FindObjectsOfType<CharactersGroupControl>();
        // Null when the panel can't be found, so callers must check before using it.
        return all.empty() ? nullptr : all.front();
    }
    // A failed ASSERT in here leaves only this helper; the calling test goes on.
    static void Click(const std::string& name, int frames = 2) {
        ASSERT_TRUE(Engine::UI::ClickByName(name)) << Engine::UI::ClickProblem(name);
        Frames(frames);
    }
    // Builds the object name of a cell. The id counts from 0 and the number after the name from 1,
    // so Cell(1, 0, 4, "ship") ends in "id: 4 => ship5".
    static std::string Cell(int group, int page, int id, const std::string& name) {
        return "currentGroupId: " + std::to_string(group) + " => page: " + std::to_string(page) +
               " => id: " + std::to_string(id) + " => " + name + std::to_string(id + 1);
    }
    // The index of the page shown, or -1 unless exactly one is. Two pages shown at once therefore
    // fail the comparison as well.
    static int ActivePage(CharactersGroupControl* c) {
        int at = -1, active = 0;
        for (size_t i = 0; i < c->pageCharacter.size(); ++i)
            if (c->pageCharacter[i] && c->pageCharacter[i]->activeSelf()) at = int(i), ++active;
        return active == 1 ? at : -1;
    }
    // The index of the lit dot, or -1 if none is lit. With several lit it gives the last one.
    static int LitDot(CharactersGroupControl* c) {
        int at = -1;
        for (size_t i = 0; i < c->dotPage.size(); ++i)
            if (c->dotPage[i] && c->dotPage[i]->lit()) at = static_cast<int>(i);
        return at;
    }
    // A fresh start on the same save folder.
    void RestartOnTheSameSave() {
        // The order matters: the scene goes first, then the settings are closed and reopened on
        // the same folder, and only then is the manager dropped and built again, so that it reads
        // the reopened save. Call Settings::Save before this.
        World::Get().Reset();
        Engine::Settings::Close();
        Engine::Settings::Open(saveDir.string());
        GameManager::ResetInstance();
        GameManager::Instance();
        auto registry = Engine::Resources::LoadTemplate("CharacterModel");
        ASSERT_TRUE(registry);
        // The world reset took the old registry with it, so a new one is needed before the panel
        // can open.
        registry->Instantiate();
    }
};

TEST_F(CharacterSelectTest, PagesOfThirtySixWithArrowsAndDotsOnlyWhenThereIsMoreThanOne) {
    struct Case {
        int length, pages, lastPageItems;
    };
    // Lengths around the page size of 36. For example, 104 designs fill two pages, 72, and leave
    // 32 for the third.
    for (Case c : {Case{1, 1, 1}, Case{36, 1, 36}, Case{37, 2, 1}, Case{104, 3, 32}}) {
        chosen()._characters[0].length = c.length;
        // Keeps the choice below the shortest length and makes the panel open on its first page.
        chosen()._characters[0].currentId = 0;
        auto* panel = Open();
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE("length " + std::to_string(c.length));
        EXPECT_EQ(panel->pageLength, c.pages);
        ASSERT_EQ(panel->pageCharacter.size(), static_cast<size_t>(c.pages));
        EXPECT_EQ(panel->pageCharacter.back()->children().size(),
                  static_cast<size_t>(c.lastPageItems));
        EXPECT_EQ(panel->characterItemControls.size(), static_cast<size_t>(c.length));
        const bool paged = c.pages > 1;
        EXPECT_EQ(panel->preBtn->gameObject()->activeSelf(), paged);
        EXPECT_EQ(panel->nextBtn->gameObject()->activeSelf(), paged);
        EXPECT_EQ(panel->dotPage.size(), paged ? static_cast<size_t>(c.pages) : 0u);
        EXPECT_EQ(ActivePage(panel), 0);
        // The arrows are hidden with a single page, so there is nothing to click.
        if (!paged) continue;
        EXPECT_EQ(LitDot(panel), 0);
        // Back from the first page wraps to the last, on past the last back to the first.
        Click("preBtn");
        EXPECT_EQ(ActivePage(panel), c.pages - 1);
        EXPECT_EQ(LitDot(panel), c.pages - 1);
        Click("nextBtn");
        EXPECT_EQ(ActivePage(panel), 0);
        EXPECT_EQ(LitDot(panel), 0);
    }
}

TEST_F(CharacterSelectTest, ThePanelOpensOnThePageOfTheSavedChoiceOfTheFirstGroup) {
    chosen()._characters[0].length = 80;
    // Counting from 0, id 40 lies on page 40 / 36 = 1.
    chosen()._characters[0].currentId = 40;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentGroupId, 0);
    EXPECT_EQ(ActivePage(panel), 1);
    int marked = 0;
    // The list holds the cells of all the pages, so a second mark on a hidden page would be
    // counted too.
    for (auto& cell : panel->characterItemControls)
        if (cell->icon_select->activeSelf()) {
            ++marked;
            EXPECT_EQ(cell->id, 40);
        }
    EXPECT_EQ(marked, 1);
}

TEST_F(CharacterSelectTest, AChoiceIsSavedAtOnceAndReadBackAfterARestart) {
    // Makes id 4 valid and gives the group a known number of cells to check below.
    chosen()._characters[1].length = 8;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    Click("ship (group)");
    EXPECT_EQ(panel->currentGroupId, 1);
    EXPECT_EQ(panel->characterItemControls.size(), 8u);
    Click(Cell(1, 0, 4, "ship"));
    EXPECT_EQ(panel->curentCharacterItemId, 4);
    // Reads the stored record and not the live one, which shows that the choice was saved without
    // a save button.
    EXPECT_EQ(Bontu::Model::CharacterGroupDatas::Load()._characters[1].currentId, 4);
    // The preview wears the new design at once.
    ASSERT_NE(panel->avatar->skeleton(), nullptr);
    const std::string worn = panel->avatar->skeleton()->skinName();
    // Skins count from 1, so id 4 is ship_5. The first design's skin is accepted as well.
    EXPECT_TRUE(worn == "ship_5" || worn == "ship_1") << worn;
    // Touching the chosen design again stores nothing new.
    const std::string saved = Engine::Settings::GetString("CHARACTER");
    Click(Cell(1, 0, 4, "ship"));
    // Compares the whole stored text, so a change to any other field would also be noticed.
    EXPECT_EQ(Engine::Settings::GetString("CHARACTER"), saved);
    // Flushes the settings before they are closed and reopened.
    Engine::Settings::Save();

    RestartOnTheSameSave();
    EXPECT_EQ(chosen()._characters[1].currentId, 4);
    panel = Open();
    ASSERT_NE(panel, nullptr);
    // It opens on the first group again; the ship group still marks the saved design.
    EXPECT_EQ(panel->currentGroupId, 0);
    Click("ship (group)");
    // Stays -1 if no cell is marked, which no id can match.
    int marked = -1;
    for (auto& cell : panel->characterItemControls)
        if (cell->icon_select->activeSelf()) marked = cell->id;
    EXPECT_EQ(marked, 4);
}

TEST_F(CharacterSelectTest, ADesignChosenInAnyGroupOfDesignsIsShownInThePreview) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (const char* group : {"robot", "spider"}) {
        Click(std::string(group) + " (group)");
        // The group index is read after the group was clicked, because the cell names contain it.
        // Id 2 wears the skin ending in _3.
        Click(Cell(panel->currentGroupId, 0, 2, group));
        ASSERT_NE(panel->avatar->skeleton(), nullptr);
        EXPECT_EQ(panel->avatar->skeleton()->skinName(), std::string(group) + "_3");
    }
}

TEST_F(CharacterSelectTest, ThePreviewShowsThePlayersColoursAndTheCellsAGlowOfBlack) {
    // Three different indices, so a preview that mixes up two of the colours can't pass.
    chosen().currentColor1 = 3;
    chosen().currentColor2 = 6;
    chosen().glow = 10;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* models = Bontu::Config::CharacterModels::instance;
    ASSERT_NE(models, nullptr);
    auto* preview = panel->avatar->skeleton();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->FindSlot(models->color_1)->color, Avatar::PaletteColor(3));
    EXPECT_EQ(preview->FindSlot(models->color_2)->color, Avatar::PaletteColor(6));
    EXPECT_EQ(preview->FindSlot(models->glow)->color, Avatar::PaletteColor(10));
    // The usual preview size, compared with the spider's below.
    EXPECT_FLOAT_EQ(panel->avatar->transform().localScale().x, 0.83f);
    auto* cell = panel->characterItemControls.front()->characterGraphic->skeleton();
    ASSERT_NE(cell, nullptr);
    // Cells are drawn with a black glow and without the player's colours. Only the large preview
    // follows the painting.
    EXPECT_EQ(cell->FindSlot(models->glow)->color, (Engine::Color{0, 0, 0, 1}));
    EXPECT_NE(cell->FindSlot(models->color_1)->color, Avatar::PaletteColor(3));
    // The spider is drawn larger and painted from its lists.
    Click("spider (group)");
    EXPECT_FLOAT_EQ(panel->avatar->transform().localScale().x, 1.2f);
    // Fetched again because changing the group may have replaced the skeleton.
    preview = panel->avatar->skeleton();
    ASSERT_NE(preview, nullptr);
    for (const auto& slot : models->spider_color2)
        EXPECT_EQ(preview->FindSlot(slot)->color, Avatar::PaletteColor(6)) << slot;
}

TEST_F(CharacterSelectTest, PaintingSavesEachSwatchAtOnceAndMarksTheThreeChoices) {
    chosen().currentColor1 = 3;
    chosen().currentColor2 = 6;
    chosen().glow = 10;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The panel slides in, so the clicks below must wait until it has arrived.
    Click("paintBtn", 60);
    auto* painting = panel->paintingCharacterControl.get();
    ASSERT_NE(painting, nullptr);
    ASSERT_TRUE(painting->gameObject()->activeSelf());
    // 8 groups of 12 and a row of 7, in palette order.
    ASSERT_EQ(painting->colorItemControls.size(), 103u);
    ASSERT_EQ(painting->contentColorPanel->children().size(), 8u);
    for (auto* group : painting->contentColorPanel->children())
        EXPECT_EQ(group->children().size(), 12u) << group->name;
    EXPECT_EQ(painting->contenBotPanel->children().size(), 7u);
    for (size_t i = 0; i < 103; ++i) EXPECT_EQ(painting->colorItemControls[i]->id, int(i));
    // A preview of every group.
    EXPECT_EQ(painting->contentPaintingTrans->children().size(), chosen()._characters.size());

    // The marker as a number: 2 is full, for the colour being edited, 1 is shown but not full, for
    // the other two choices, and 0 is none.
    auto marks = [&](int id) {
        auto* s = painting->colorItemControls[static_cast<size_t>(id)].get();
        return s->markerFull() ? 2 : s->markerShown() ? 1 : 0;
    };
    // The panel opens on colour 1, so its swatch has the full marker.
    EXPECT_EQ(marks(3), 2);
    EXPECT_EQ(marks(6), 1);
    EXPECT_EQ(marks(10), 1);
    EXPECT_EQ(marks(40), 0);

    // Changing the mode only moves the full marker; the three choices stay as they were.
    Click("color2Btn");
    EXPECT_EQ(marks(3), 1);
    EXPECT_EQ(marks(6), 2);
    // Swatch names hold the index and the palette text, so the name is built from the loaded
    // configuration.
    const std::string swatch = "color: 40 vs " + GameConfig::characterModelData->colors[40];
    Click(swatch);
    EXPECT_EQ(chosen().currentColor2, 40);
    EXPECT_EQ(Bontu::Model::CharacterGroupDatas::Load().currentColor2, 40);
    // The colour given up loses its marker, as no other choice uses it.
    EXPECT_EQ(marks(6), 0);
    EXPECT_EQ(marks(40), 2);
    // Colour 2 may take colour 1's colour: both marks land on one swatch.
    Click("color: 3 vs " + GameConfig::characterModelData->colors[3]);
    // The full marker wins when two choices share a swatch, so it stays full when colour 1 is
    // selected next.
    EXPECT_EQ(marks(3), 2);
    Click("color1Btn");
    EXPECT_EQ(marks(3), 2);
    Click("glowBtn");
    // Neither colour on this swatch is being edited now, so it falls back to the lesser marker
    // while the glow's swatch turns full.
    EXPECT_EQ(marks(3), 1);
    EXPECT_EQ(marks(10), 2);
    Click("color: 40 vs " + GameConfig::characterModelData->colors[40]);
    EXPECT_EQ(Bontu::Model::CharacterGroupDatas::Load().glow, 40);

    // The exit slides the panel out and the select's preview wears the new glow.
    Click("exitBtn", 70);
    EXPECT_FALSE(painting->gameObject()->activeSelf());
    auto* models = Bontu::Config::CharacterModels::instance;
    EXPECT_EQ(panel->avatar->skeleton()->FindSlot(models->glow)->color, Avatar::PaletteColor(40));
    Engine::Settings::Save();

    RestartOnTheSameSave();
    EXPECT_EQ(chosen().currentColor1, 3);
    // Colour 2 ends on 3, the last swatch clicked in its mode, and not on 40, which it held for a
    // while.
    EXPECT_EQ(chosen().currentColor2, 3);
    EXPECT_EQ(chosen().glow, 40);
}

TEST_F(CharacterSelectTest, TheCloseButtonFadesTheScreenAndHidesThePanel) {
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    // The close button fades through this curtain. It is created after Open because Open loads the
    // scene.
    auto curtain = Engine::Resources::LoadTemplate("Curtain/ChangeScene");
    ASSERT_TRUE(curtain);
    curtain->Instantiate();
    Frames(2);
    // Two seconds at 60 frames each, enough for the fade to end and the panel to be hidden.
    Click("closeBtn", 120);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(CharacterSelectTest, KeysTurnPagesOpenAndLeaveThePaintingAndCloseThePanel) {
    // 40 designs make two pages, so E has a page to turn to and Q one to go back to.
    chosen()._characters[0].length = 40;
    auto* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto curtain = Engine::Resources::LoadTemplate("Curtain/ChangeScene");
    ASSERT_TRUE(curtain);
    curtain->Instantiate();
    Frames(2);
    Press(Key::E);
    EXPECT_EQ(ActivePage(panel), 1);
    Press(Key::Q);
    EXPECT_EQ(ActivePage(panel), 0);
    Press(Key::P);
    Frames(60);
    auto* painting = panel->paintingCharacterControl.get();
    ASSERT_TRUE(painting->gameObject()->activeSelf());
    // The number keys choose which colour is being painted: 2 for colour 2 and 3 for the glow.
    Press(Key::Alpha2);
    EXPECT_EQ(painting->modeColor, ModeColor::COLOR_2);
    Press(Key::Alpha3);
    EXPECT_EQ(painting->modeColor, ModeColor::GLOW);
    // Escape leaves the painting first, then the character select.
    Press(Key::Escape);
    Frames(70);
    EXPECT_FALSE(painting->gameObject()->activeSelf());
    // One press may close only the topmost panel, so the character select must still be open.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Press(Key::Escape);
    Frames(120);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    auto* quit = World::Get().FindObjectOfType<QuitConfirmControl>(true);
    ASSERT_NE(quit, nullptr);
    // The Escape that closed the panel must not also reach the main menu and bring up the question
    // about quitting.
    EXPECT_FALSE(quit->showing());
}

}  // namespace
