/*
 * Shows the achievements one page at a time. OnEnable returns to the first page, counts the pages,
 * finds its references and wires the buttons. The arrows then change currentPage and call
 * InitData, which destroys the rows and rebuilds them along with arrows and caption. Pages are
 * counted only in OnEnable, so a list that grows while shown gets no further page until the next
 * enable.
 */
#include "game/gameui/AchievementControl.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/gameui/ItemAchievementControl.h"
#include "game/gameui/MainMenuControl.h"
#include "game/model/GameManager.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::AchievementControl)

Model::AchievementData& AchievementControl::achievementData() const {
    return Model::GameManager::Instance().achievementData;
}

void AchievementControl::OnEnable() {
    currentPage = 0;
    scrollRect = GetComponentInChildren<Engine::ScrollRect>(true);
    // Whole pages, and a shorter last one when the count is no multiple of ten.
    const int count = static_cast<int>(achievementData().achievements.size());
    // 23 achievements give 32 / 10 = 3 pages, 20 give 29 / 10 = 2, and none gives 0.
    maxPage = (count + kPerPage - 1) / kPerPage;
    if (!menuControl) menuControl = GetComponentInParent<MainMenuControl>(true);
    // Listeners are added once; adding them on every enable would make one click turn several
    // pages.
    if (!wired_) {
        wired_ = true;
        if (auto* b = nextPage.get()) b->onClick.AddListener([this] { OnNextPage(); });
        if (auto* b = prePage.get()) b->onClick.AddListener([this] { OnPrePage(); });
        if (auto* b = closeBtn.get())
            b->onClick.AddListener([this] {
                if (auto* menu = menuControl.get()) menu->SetActiveAchievement(false);
            });
    }
    InitData();
}

void AchievementControl::ClearItem() {
    // Walks a copy, since destroying a child may change the parent's own list.
    if (auto* parent = contentItemAchie ? contentItemAchie->gameObject() : nullptr)
        for (auto* child : std::vector<Engine::GameObject*>(parent->children()))
            Engine::Destroy(child);
}

void AchievementControl::InitData() {
    ClearItem();
    const auto& list = achievementData().achievements;
    const int count = static_cast<int>(list.size());
    auto* parent = contentItemAchie ? contentItemAchie->gameObject() : nullptr;
    const auto* sample = itemAchieControlSample.get();
    // Without a template no rows appear, but the arrows and the caption are still updated.
    if (!sample)
        Engine::Log::Warning("achievements: no row template \"" + itemAchieControlSample.path +
                             "\"");
    for (int i = kPerPage * currentPage; parent && sample && i < kPerPage * currentPage + kPerPage;
         ++i) {
        if (i >= count) break;
        Engine::GameObject* row = sample->Instantiate(parent);
        if (auto* item = row ? row->GetComponent<ItemAchievementControl>() : nullptr)
            item->SetUp(list[static_cast<size_t>(i)], i % 2 == 0 ? colol_1 : color_2);
    }
    // With no achievements maxPage is 0, and both arrows are hidden.
    if (auto* b = nextPage.get()) b->gameObject()->SetActive(currentPage < maxPage - 1);
    if (auto* b = prePage.get()) b->gameObject()->SetActive(currentPage > 0);
    if (auto* s = scrollRect.get()) s->SetNormalizedPosition({0, 1});
    if (auto* t = infomationText.get()) {
        // With 23 entries and currentPage 2 this gives 21 and 23; the min with count makes an
        // empty list read 0 To 0 Of 0.
        const int first = std::min(count, kPerPage * currentPage + 1);
        const int last = std::min(count, kPerPage * currentPage + kPerPage);
        t->SetText(std::to_string(first) + " To " + std::to_string(last) + " Of " +
                   std::to_string(count));
    }
}

void AchievementControl::OnNextPage() {
    // The outer max covers an empty list, where maxPage - 1 is -1.
    currentPage = std::max(0, std::min(currentPage + 1, maxPage - 1));
    InitData();
}

void AchievementControl::OnPrePage() {
    currentPage = std::max(currentPage - 1, 0);
    InitData();
}

}  // namespace Bontu::GameUI
