/*
 * Builds the group buttons, the pages of design cells and the preview from the player's character
 * data. A press on a button or cell comes back through SelectGroup or SelectCharacterItem, which
 * update currentGroupId and curentCharacterItemId, the state the rest is drawn from.
 * InitCharacterItem reads the group's stored choice, so it has to run before SetUpAvatar, which
 * draws that choice. Paging only switches the visibility of pages already built.
 */
#include "game/gameui/CharactersGroupControl.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/config/CharacterModels.h"
#include "game/config/GameConfig.h"
#include "game/gameui/CharacterGroupItemControl.h"
#include "game/gameui/CharacterItemControl.h"
#include "game/gameui/DotCharacterSelect.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/PaintingCharacterControl.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterSkin.h"
#include "game/model/GameManager.h"
#include "game/utilities/Calculate.h"
#include "game/utilities/ChangeScene.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::CharactersGroupControl)

namespace {
constexpr float kMoveTime = 0.4f;

// Gives null when the models are not loaded or the group has no skeleton entry, so callers must
// check before using the result.
const std::string* SkeletonOf(int group) {
    auto* models = Config::CharacterModels::instance;
    if (!models || group < 0 || group >= static_cast<int>(models->characters.size()))
        return nullptr;
    return &models->characters[static_cast<size_t>(group)];
}
}  // namespace

void CharactersGroupControl::DestroyChildren(Engine::GameObject* parent) {
    if (!parent) return;
    // Walks a copy of the child list, so changes to the parent's own list during the loop cannot
    // upset the iteration.
    for (auto* child : std::vector<Engine::GameObject*>(parent->children())) {
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

// Returns the game manager's own data by reference, so a selection made through it changes the
// player's record and not a copy.
Model::CharacterGroupDatas& CharactersGroupControl::characterData() const {
    return Model::GameManager::Instance().characterData;
}

const Model::CharacterModelData* CharactersGroupControl::characterModelData() const {
    return Config::GameConfig::characterModelData.get();
}

void CharactersGroupControl::OnEnable() {
    if (!mainMenuControl) mainMenuControl = GetComponentInParent<MainMenuControl>(true);
    // The click listeners are added a single time, while everything after this block is rebuilt at
    // each enabling.
    if (!wired_) {
        wired_ = true;
        if (auto* b = closeBtn.get())
            b->onClick.AddListener([this] {
                auto* curtain = Utilities::ChangeScene::instance;
                if (!curtain) return;
                // The panel is hidden from the fade's callback and not at the press, so the change
                // belongs to the curtain.
                curtain->Fade([this] {
                    if (auto* menu = mainMenuControl.get()) menu->SetActiveCharacterSelect(false);
                });
            });
        if (auto* b = preBtn.get()) b->onClick.AddListener([this] { OnPrePage(); });
        if (auto* b = nextBtn.get()) b->onClick.AddListener([this] { OnNextPage(); });
        if (auto* b = paintBtn.get()) b->onClick.AddListener([this] { ActivePainting(true); });
    }
    if (auto* p = paintingCharacterControl.get()) p->gameObject()->SetActive(false);
    currentGroupId = 0;
    // Buttons from an earlier enabling are removed first; otherwise InitGroup would add a second
    // row beside them.
    ClearGroupItem();
    InitGroup();
    InitCharacterItem();
    SetUpAvatar();
}

// Steps back with wrap-around: with 3 pages, page 0 leads to page 2. Without pages there is
// nothing to show and currentPage is left alone.
void CharactersGroupControl::OnPrePage() {
    if (pageLength <= 0) return;
    currentPage = currentPage - 1 < 0 ? pageLength - 1 : currentPage - 1;
    UpdatePage();
}

// Steps forward with wrap-around: with 3 pages, page 2 leads to page 0.
void CharactersGroupControl::OnNextPage() {
    if (pageLength <= 0) return;
    currentPage = currentPage + 1 > pageLength - 1 ? 0 : currentPage + 1;
    UpdatePage();
}

void CharactersGroupControl::ClearGroupItem() {
    characterGroupItems.clear();
    DestroyChildren(contentCharacterGroup.get());
}

// Makes one button for each character record. The record's id becomes currentGroupId on a press
// and is then used as an index into _characters and the skeleton list, so ids have to match the
// records' positions.
void CharactersGroupControl::InitGroup() {
    auto* parent = contentCharacterGroup.get();
    const auto* sample = characterGroupSample.get();
    auto* models = Config::CharacterModels::instance;
    if (!parent || !sample) return;
    for (const auto& record : characterData()._characters) {
        Engine::GameObject* o = sample->Instantiate(parent);
        if (!o) continue;
        o->name = record.name + " (group)";
        auto* item = o->GetComponent<CharacterGroupItemControl>();
        if (!item) continue;
        item->charactersGroupControl = this;
        item->nameGroup = record.name;
        item->id = record.id;
        if (models) {
            auto at = static_cast<size_t>(record.id);
            // The sign is tested before the converted index is used, as a negative id turns into a
            // huge size_t. A group without an icon entry keeps an unset sprite.
            if (record.id >= 0 && at < models->iconGroupOn.size())
                item->_select = models->iconGroupOn[at];
            if (record.id >= 0 && at < models->iconGroupOff.size())
                item->_unSelect = models->iconGroupOff[at];
        }
        // Comes after the id and both sprites are set, because EditSprite compares the one and
        // picks between the others.
        item->EditSprite(currentGroupId);
        characterGroupItems.emplace_back(item);
    }
}

// Drops the references together with the objects they point to, so UpdatePage and
// SelectCharacterItem work only on the cells built next.
void CharactersGroupControl::ClearCharacterItem() {
    characterItemControls.clear();
    pageCharacter.clear();
    dotPage.clear();
    DestroyChildren(contentCharacterGroupItem.get());
    DestroyChildren(dotContent.get());
}

void CharactersGroupControl::InitCharacterItem() {
    ClearCharacterItem();
    auto& groups = characterData()._characters;
    if (currentGroupId < 0 || currentGroupId >= static_cast<int>(groups.size())) return;
    const auto& group = groups[static_cast<size_t>(currentGroupId)];
    curentCharacterItemId = group.currentId;
    const int per = perPage();
    // Rounds up so that a partly filled last page counts: with 36 cells a page, 40 designs give
    // (40 + 35) / 36 = 2 pages, the second holding ids 36 to 39.
    pageLength = group.length > 0 ? (group.length + per - 1) / per : 0;
    currentPage = Utilities::Calculate::GetStartId(per, group.currentId);
    // A stored choice that leads past the last page opens the first one instead.
    if (currentPage >= pageLength) currentPage = 0;
    const bool paged = pageLength > 1;
    // The arrows are set before the empty-group return, so a group without designs hides them too.
    if (auto* b = preBtn.get()) b->gameObject()->SetActive(paged);
    if (auto* b = nextBtn.get()) b->gameObject()->SetActive(paged);
    if (pageLength == 0) return;
    auto* pages = contentCharacterGroupItem.get();
    const auto* pageSample = characterGroupItemSample.get();
    const auto* cellSample = characterItemSample.get();
    const auto* dotTemplate = dotSample.get();
    if (!pages || !pageSample || !cellSample) return;
    const std::string* skeleton = SkeletonOf(currentGroupId);
    const std::string noSkeleton;
    for (int i = 0; i < pageLength; ++i) {
        Engine::GameObject* page = pageSample->Instantiate(pages);
        if (!page) continue;
        page->name = "page:" + std::to_string(i);
        // k is the design's id across the whole group, not its place on the page; the upper bound
        // stops the last page at group.length.
        for (int k = per * i; k < std::min(per * (i + 1), group.length); ++k) {
            Engine::GameObject* cell = cellSample->Instantiate(page);
            if (!cell) continue;
            cell->name = "currentGroupId: " + std::to_string(currentGroupId) +
                         " => page: " + std::to_string(i) + " => id: " + std::to_string(k) +
                         " => " + group.name + std::to_string(k + 1);
            auto* item = cell->GetComponent<CharacterItemControl>();
            if (!item) continue;
            item->charactersGroupControl = this;
            // Gives the cell its id, which the SelectItem call below compares with the current
            // choice.
            item->SetUpCharacterIcon(k, currentGroupId, skeleton ? *skeleton : noSkeleton,
                                     MainGame::CharacterSkin::SkinName(group, k),
                                     group.isCharacter);
            item->SelectItem(curentCharacterItemId);
            characterItemControls.emplace_back(item);
        }
        // All pages are built now and only the current one is shown, so turning a page needs no
        // new cells.
        page->SetActive(i == currentPage);
        pageCharacter.emplace_back(page);
        // A single page gets no dots, just as it gets no arrows.
        if (paged && dotTemplate && dotContent) {
            Engine::GameObject* d = dotTemplate->Instantiate(dotContent.get());
            if (!d) continue;
            d->name = "dot: " + std::to_string(i);
            if (auto* dot = d->GetComponent<DotCharacterSelect>()) {
                dot->SetUpDot(i == currentPage);
                dotPage.emplace_back(dot);
            }
        }
    }
}

// Pressing the group already shown does nothing, which spares a rebuild of its pages. For another
// group the buttons are relit, the cells rebuilt and the preview redrawn, in that order, as the
// preview needs the new group's choice.
void CharactersGroupControl::SelectGroup(int id) {
    if (id == currentGroupId) return;
    currentGroupId = id;
    for (auto& g : characterGroupItems)
        if (auto* item = g.get()) item->EditSprite(currentGroupId);
    InitCharacterItem();
    SetUpAvatar();
}

void CharactersGroupControl::SelectCharacterItem(int id) {
    if (id == curentCharacterItemId) return;
    curentCharacterItemId = id;
    // Cells on hidden pages are updated too, so the old marker is gone when its page is next
    // shown.
    for (auto& c : characterItemControls)
        if (auto* item = c.get()) item->SelectItem(id);
    auto& data = characterData();
    data.SelectCharacterItem(currentGroupId, id);
    // Every design group redraws the preview, the robot and spider included; groups of plain
    // item pictures have none.
    if (currentGroupId >= 0 && currentGroupId < static_cast<int>(data._characters.size()) &&
        data._characters[static_cast<size_t>(currentGroupId)].isCharacter)
        SetUpAvatar();
}

// Relies on both lists being in page order, so that a list position equals the page number held in
// currentPage.
void CharactersGroupControl::UpdatePage() {
    for (size_t j = 0; j < pageCharacter.size(); ++j)
        if (auto* p = pageCharacter[j].get()) p->SetActive(static_cast<int>(j) == currentPage);
    for (size_t j = 0; j < dotPage.size(); ++j)
        if (auto* d = dotPage[j].get()) d->SetUpDot(static_cast<int>(j) == currentPage);
}

// Redraws the preview from the current group, the chosen design and the player's stored colours.
// The base scale and visibility are set first on each call, since an earlier group may have
// enlarged or hidden the preview.
void CharactersGroupControl::SetUpAvatar() {
    auto* preview = avatar.get();
    if (!preview) return;
    preview->gameObject()->SetActive(true);
    preview->transform().SetLocalScale({0.83f, 0.83f, 0});
    // Groups above 6 have no preview, and no colour branch below covers them.
    if (currentGroupId > 6) preview->gameObject()->SetActive(false);
    const std::string* skeleton = SkeletonOf(currentGroupId);
    if (!skeleton) return;
    const auto& groups = characterData()._characters;
    if (currentGroupId < 0 || currentGroupId >= static_cast<int>(groups.size())) return;
    // The order matters: the skeleton is created, then dressed in the skin, then animated, and the
    // slot colours go on last.
    preview->Initialize(*skeleton, "");
    MainGame::CharacterSkin::Wear(
        preview->skeleton(),
        MainGame::CharacterSkin::SkinName(groups[static_cast<size_t>(currentGroupId)],
                                          curentCharacterItemId));
    // The design in motion: its first animation, looped, when it has one.
    if (auto* s = preview->skeleton(); s && !s->data().animations.empty())
        preview->SetAnimation(0, s->data().animations.front().name, true);
    const auto& data = characterData();
    const Engine::Color color_1 = MainGame::Avatar::PaletteColor(data.currentColor1);
    const Engine::Color color_2 = MainGame::Avatar::PaletteColor(data.currentColor2);
    const Engine::Color glow = MainGame::Avatar::PaletteColor(data.glow);
    auto* models = Config::CharacterModels::instance;
    if (!models) return;
    // Groups 0 to 4 share one slot name per colour, wrapped here into one-element lists. Groups 5
    // and 6 bring their own lists of slots, and group 6 is also drawn larger, at 1.2 instead of
    // 0.83.
    if (currentGroupId <= 4) {
        SetColor({models->glow}, {models->color_1}, {models->color_2}, glow, color_1, color_2);
    } else if (currentGroupId == 6) {
        preview->transform().SetLocalScale({1.2f, 1.2f, 0});
        SetColor(models->spider_glow, models->spider_color1, models->spider_color2, glow, color_1,
                 color_2);
    } else if (currentGroupId == 5) {
        SetColor(models->robot_glow, models->robot_color1, models->robot_color2, glow, color_1,
                 color_2);
    }
}

// Each list names the slots of one colour: a takes the glow, b the first colour and c the second.
void CharactersGroupControl::SetColor(const std::vector<std::string>& a,
                                      const std::vector<std::string>& b,
                                      const std::vector<std::string>& c, Engine::Color glow,
                                      Engine::Color color_1, Engine::Color color_2) {
    auto* preview = avatar.get();
    if (!preview) return;
    for (const auto& n : a) preview->SetSlotColor(n, glow);
    for (const auto& n : b) preview->SetSlotColor(n, color_1);
    for (const auto& n : c) preview->SetSlotColor(n, color_2);
}

// Opening slides the frame in over 0.4 s and then fades the backdrop in; closing runs the reverse,
// and the panel is hidden only after the slide has ended.
void CharactersGroupControl::ActivePainting(bool value) {
    auto* painting = paintingCharacterControl.get();
    auto* frame = paintingTrans ? &paintingTrans->transform() : nullptr;
    if (!painting || !frame) return;
    auto* bg = bgPainting.get();
    // Stops a slide or fade still under way, so that it does not compete with the one started
    // below.
    Engine::Tween::Kill(*frame);
    if (bg) Engine::Tween::Kill(bg);
    if (value) {
        // Shown first: a frame laid out for the first time takes its place from its layout.
        painting->gameObject()->SetActive(true);
        frame->SetLocalPosition({-heightScreen, 0, 0});
        SetUpAvatar();
        Engine::Tween::DOMoveX(*frame, 0, kMoveTime).OnComplete([bgRef = bgPainting] {
            if (auto* b = bgRef.get()) Engine::Tween::DOFade(*b, 1, 0.3f);
        });
    } else {
        // Redrawn so that the preview carries the colours stored by now.
        SetUpAvatar();
        // The callbacks hold references and check them when they run, because the objects may be
        // gone by the time a tween ends.
        auto slideOut = [frameRef = paintingTrans,
                         panel = Engine::Ref<PaintingCharacterControl>(painting)] {
            if (auto* f = frameRef.get())
                Engine::Tween::DOMoveX(f->transform(), -20, kMoveTime).OnComplete([panel] {
                    if (auto* p = panel.get()) p->gameObject()->SetActive(false);
                });
        };
        // Without a backdrop there is no fade to wait for, so the slide starts at once.
        if (bg)
            Engine::Tween::DOFade(*bg, 0, 0.3f).OnComplete(slideOut);
        else
            slideOut();
    }
}

}  // namespace Bontu::GameUI
