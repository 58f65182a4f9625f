/*
 * Fills the painting panel every time it is enabled: old swatches are cleared, the palette is
 * built from the config, and the characters are previewed in the saved colours. The current mode
 * decides which saved field a chosen swatch writes, and the button sprites and swatch markers
 * follow it too. A swatch's id is its palette index and is also used as its place in
 * colorItemControls, so swatches have to be made in index order into an empty list. Choosing one
 * saves the id, then refreshes the markers and rebuilds the previews.
 */
#include "game/gameui/PaintingCharacterControl.h"

#include "engine/core/World.h"
#include "game/config/CharacterModels.h"
#include "game/config/GameConfig.h"
#include "game/gameui/CharactersGroupControl.h"
#include "game/gameui/ColorItemControl.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterSkin.h"
#include "game/model/GameManager.h"
#include "game/utilities/TryParseColor.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::PaintingCharacterControl)

namespace {
// The groups come first in the palette: 8 groups of 4 x 3 take ids 0 to 95, and the bottom row
// takes the next 7, 96 to 102.
constexpr int kGroups = 8;
constexpr int kBottomRow = 7;

Engine::Image* ImageOf(const Engine::Ref<Engine::Button>& b) {
    return b ? b->GetComponent<Engine::Image>() : nullptr;
}
}  // namespace

Model::CharacterGroupDatas& PaintingCharacterControl::characterData() const {
    return Model::GameManager::Instance().characterData;
}

// Returns a reference into the saved data, so assigning to it changes the record in memory; Save
// must still be called to keep the change. A mode other than the two colours falls through to
// glow.
int& PaintingCharacterControl::Field(ModeColor mode) const {
    auto& d = characterData();
    return mode == ModeColor::COLOR_1   ? d.currentColor1
           : mode == ModeColor::COLOR_2 ? d.currentColor2
                                        : d.glow;
}

void PaintingCharacterControl::OnEnable() {
    if (!charactersGroupControl)
        charactersGroupControl = GetComponentInParent<CharactersGroupControl>(true);
    // OnEnable runs at each opening, but the listeners are added once; a second set would make one
    // click act twice.
    if (!wired_) {
        wired_ = true;
        if (auto* b = exitBtn.get()) b->onClick.AddListener([this] { OnExit(); });
        if (auto* b = color1Btn.get()) b->onClick.AddListener([this] { OnColor1(); });
        if (auto* b = color2Btn.get()) b->onClick.AddListener([this] { OnColor2(); });
        if (auto* b = glowBtn.get()) b->onClick.AddListener([this] { OnGlow(); });
    }
    iconColor1 = ImageOf(color1Btn);
    iconColor2 = ImageOf(color2Btn);
    iconGlow = ImageOf(glowBtn);
    // The mode is set before the buttons and swatches are drawn, since both read it. ClearData has
    // to come before InitColor so that list positions start again from 0.
    modeColor = ModeColor::COLOR_1;
    ChangeImageBtnControl();
    ClearData();
    InitColor();
    SetUpAvatar();
}

void PaintingCharacterControl::ChangeImageBtnControl() {
    // Pairing each image with its mode leaves just the current mode's button with the "on" sprite;
    // a missing image is skipped.
    const std::pair<Engine::Image*, ModeColor> buttons[] = {{iconColor1.get(), ModeColor::COLOR_1},
                                                            {iconColor2.get(), ModeColor::COLOR_2},
                                                            {iconGlow.get(), ModeColor::GLOW}};
    for (auto [image, mode] : buttons)
        if (image) image->sprite = mode == modeColor ? onBtn : offBtn;
}

void PaintingCharacterControl::ClearData() {
    colorItemControls.clear();
    CharactersGroupControl::DestroyChildren(contentColorPanel.get());
    CharactersGroupControl::DestroyChildren(contenBotPanel.get());
}

// Makes one swatch, or returns null when a part is missing or the index is past the end of the
// palette, so a shorter palette simply gives fewer swatches.
ColorItemControl* PaintingCharacterControl::MakeSwatch(Engine::GameObject* parent, int index) {
    const auto* sample = colorItemSample.get();
    const auto& config = Config::GameConfig::characterModelData;
    if (!sample || !parent || !config || index >= static_cast<int>(config->colors.size()))
        return nullptr;
    Engine::GameObject* o = sample->Instantiate(parent);
    if (!o) return nullptr;
    const std::string& text = config->colors[static_cast<size_t>(index)];
    // No "#" before the text: a scripted click reads "#" as the start of a comment.
    o->name = "color: " + std::to_string(index) + " vs " + text;
    auto* swatch = o->GetComponent<ColorItemControl>();
    if (!swatch) return nullptr;
    swatch->paintingCharacterControl = this;
    swatch->id = index;
    // The palette text is stored without its "#", which is added here for the parser. A result
    // with zero alpha is not applied, and the icon keeps the colour of its template.
    const Engine::Color c = Utilities::TryParseColor::ParseColor("#" + text);
    if (auto* icon = swatch->icon.get(); icon && c.a > 0) icon->color = c;
    // Appending in index order is what lets OnSelect find a swatch by using its id as a list
    // position.
    colorItemControls.emplace_back(swatch);
    SetUpIconSelect(*swatch);
    return swatch;
}

void PaintingCharacterControl::InitColor() {
    const int perGroup = static_cast<int>(row * column);
    int n = 0;
    const auto* groupSample = colorGroupSample.get();
    for (int g = 0; g < kGroups && groupSample && contentColorPanel; ++g) {
        Engine::GameObject* group = groupSample->Instantiate(contentColorPanel.get());
        // A group that could not be made does not advance n, so the next group takes over its ids.
        if (!group) continue;
        group->name = "GroupColor: " + std::to_string(g);
        for (int k = 0; k < perGroup; ++k) MakeSwatch(group, n++);
    }
    // Set afresh instead of carried on from the loop, so the bottom row starts at 96 even if no
    // group was made.
    n = kGroups * perGroup;
    for (int k = 0; k < kBottomRow; ++k) MakeSwatch(contenBotPanel.get(), n++);
}

// Marks a swatch used by one of the three saved fields: true for the field being edited, false for
// the other two. The edited field is tested last so that it wins when fields share a colour: with
// colour 1 and glow both 5 in COLOR_1 mode, swatch 5 gets false, then true. A swatch that matches
// no field is left as it is, so an old marker must be hidden by the caller.
void PaintingCharacterControl::SetUpIconSelect(ColorItemControl& swatch) {
    // Each row lists the two modes not being edited and is picked by the enum's number, so the
    // rows must keep the order of ModeColor.
    const ModeColor others[3][2] = {{ModeColor::COLOR_2, ModeColor::GLOW},
                                    {ModeColor::COLOR_1, ModeColor::GLOW},
                                    {ModeColor::COLOR_1, ModeColor::COLOR_2}};
    const auto& other = others[static_cast<int>(modeColor)];
    if (swatch.id == Field(other[0]) || swatch.id == Field(other[1])) swatch.ShowMarker(false);
    if (swatch.id == Field(modeColor)) swatch.ShowMarker(true);
}

void PaintingCharacterControl::SetUpElement() {
    for (auto& s : colorItemControls)
        if (auto* swatch = s.get()) SetUpIconSelect(*swatch);
}

// Switching mode changes no saved colour; it only redraws the buttons and markers, which is why
// modeColor is assigned before both calls.
void PaintingCharacterControl::SetMode(ModeColor mode) {
    if (modeColor == mode) return;
    modeColor = mode;
    ChangeImageBtnControl();
    SetUpElement();
}

void PaintingCharacterControl::OnColor1() { SetMode(ModeColor::COLOR_1); }
void PaintingCharacterControl::OnColor2() { SetMode(ModeColor::COLOR_2); }
void PaintingCharacterControl::OnGlow() { SetMode(ModeColor::GLOW); }

void PaintingCharacterControl::OnSelect(int id) {
    int& field = Field(modeColor);
    // The old marker is hidden while the field still holds the old id, because SetUpElement hides
    // nothing. If colours 1 and 2 are both 3 and colour 1 becomes 10, swatch 3 is hidden here and
    // then marked again for colour 2. The range check covers a saved id that has no swatch.
    if (field >= 0 && field < static_cast<int>(colorItemControls.size()))
        if (auto* old = colorItemControls[static_cast<size_t>(field)].get()) old->HideMarker();
    field = id;
    characterData().Save();
    SetUpElement();
    SetUpAvatar();
}

void PaintingCharacterControl::OnExit() {
    if (auto* c = charactersGroupControl.get()) c->ActivePainting(false);
}

// Rebuilds all previews from the saved data, on opening and after each colour choice. The old ones
// are destroyed before the checks, so a missing template or model list leaves the area empty.
void PaintingCharacterControl::SetUpAvatar() {
    CharactersGroupControl::DestroyChildren(contentPaintingTrans.get());
    const auto* sample = contenPaintingSample.get();
    auto* models = Config::CharacterModels::instance;
    if (!sample || !contentPaintingTrans || !models) return;
    const auto& data = characterData();
    const Engine::Color color_1 = MainGame::Avatar::PaletteColor(data.currentColor1);
    const Engine::Color color_2 = MainGame::Avatar::PaletteColor(data.currentColor2);
    const Engine::Color glow = MainGame::Avatar::PaletteColor(data.glow);
    for (const auto& record : data._characters) {
        if (!record.isCharacter) continue;
        Engine::GameObject* o = sample->Instantiate(contentPaintingTrans.get());
        if (!o) continue;
        o->name = record.name + " (preview)";
        auto* graphic = o->GetComponentInChildren<Engine::SkeletonGraphic>();
        if (!graphic) continue;
        if (record.id < 0 || record.id >= static_cast<int>(models->characters.size())) continue;
        graphic->Initialize(models->characters[static_cast<size_t>(record.id)], "");
        // The design comes from the entry at position id in the list, which need not be the record
        // being drawn; the record itself serves when the list is too short.
        const auto& chosen = record.id < static_cast<int>(data._characters.size())
                                 ? data._characters[static_cast<size_t>(record.id)]
                                 : record;
        MainGame::CharacterSkin::Wear(graphic->skeleton(),
                                      MainGame::CharacterSkin::SkinName(record, chosen.currentId));
        // Ids 0 to 4 share the common slot names, while 5 and 6 have lists of their own. A
        // character with another id is previewed without the chosen colours.
        if (record.id <= 4)
            SetColor(*graphic, {models->glow}, {models->color_1}, {models->color_2}, glow, color_1,
                     color_2);
        else if (record.id == 6)
            SetColor(*graphic, models->spider_glow, models->spider_color1, models->spider_color2,
                     glow, color_1, color_2);
        else if (record.id == 5)
            SetColor(*graphic, models->robot_glow, models->robot_color1, models->robot_color2, glow,
                     color_1, color_2);
    }
}

// The lists pair with the colours in order: a takes glow, b takes color_1 and c takes color_2.
// Callers must keep glow first.
void PaintingCharacterControl::SetColor(Engine::SkeletonGraphic& skeleton,
                                        const std::vector<std::string>& a,
                                        const std::vector<std::string>& b,
                                        const std::vector<std::string>& c, Engine::Color glow,
                                        Engine::Color color_1, Engine::Color color_2) {
    for (const auto& n : a) skeleton.SetSlotColor(n, glow);
    for (const auto& n : b) skeleton.SetSlotColor(n, color_1);
    for (const auto& n : c) skeleton.SetSlotColor(n, color_2);
}

}  // namespace Bontu::GameUI
