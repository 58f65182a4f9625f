/*
 * Builds one page object for the current level and replaces it with a sliding new one when the
 * player moves on. Both arrows lead to SlidePage, which changes currentPage, has InitLevel create
 * the entering page from it, moves the old page out and then refreshes the dots. The entering page
 * joins transList only when the slide has finished, and allowClick blocks further slides until
 * then. The statistics panel reads the same currentPage each time it opens.
 */
#include "game/gameui/LevelSelectControl.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioManager.h"
#include "game/config/GameConfig.h"
#include "game/gameui/LevelSelectDot.h"
#include "game/gameui/LevelSelectItem.h"
#include "game/gameui/LevelStat.h"
#include "game/model/GameManager.h"
#include "game/utilities/GameScenesLoader.h"
#include "game/utilities/TryParseColor.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::LevelSelectControl)

using Engine::Tween::DOMoveX;

Model::LevelData& LevelSelectControl::leveldata() const {
    return Model::GameManager::Instance().levelData;
}

int LevelSelectControl::LevelCount() const {
    return static_cast<int>(leveldata().leveldatas.size());
}

void LevelSelectControl::OnEnable() {
    // Another pass would build a second page and a second row of dots, and would double each
    // button's listener.
    if (initialised_) return;
    initialised_ = true;
    if (auto* audio = Config::GameConfig::audioManager) audio->PlayAudioHome();
    Engine::Time::SetTimeScale(1);
    // The panel starts at no size and its background is faded out, so that the first opening can
    // grow and fade in from nothing.
    if (levelStatTrans) levelStatTrans->transform().SetLocalScale({0, 0, 1});
    if (levelStat) {
        levelStat->gameObject()->SetActive(false);
        if (levelStat->bg) Engine::Tween::DOFade(*levelStat->bg, 0, 0);
    }
    allowClick = true;
    transList.clear();
    // A saved level number outside the list (an older, longer configuration) shows the
    // first level instead of failing.
    currentPage = leveldata().currentLevel;
    if (currentPage < 0 || currentPage >= LevelCount()) currentPage = 0;
    // The first page starts in place, with no offset and no overshoot, so its sign has no effect.
    if (auto* first = InitLevel(0, 1, true)) transList.emplace_back(first);
    InitDot();
    if (nextPage) nextPage->onClick.AddListener([this] { OnNextPage(); });
    if (prePage) prePage->onClick.AddListener([this] { OnPrePage(); });
    if (backBtn) backBtn->onClick.AddListener([this] { OnClose(); });
    if (statBtn) statBtn->onClick.AddListener([this] { SetActiveLevelStat(true); });
}

// Builds the page for currentPage, which must therefore be set before the call, and returns null
// when the index, the template, the parent or the new object is missing. For a next page pos_X is
// 1920 and sign is -1: it starts on the right, slides to 0, runs on to -0.75 and springs back to
// 0.
Engine::RectTransform* LevelSelectControl::InitLevel(float pos_X, float sign, bool start) {
    auto& list = leveldata().leveldatas;
    if (currentPage < 0 || currentPage >= LevelCount()) return nullptr;
    const Model::leveldata& record = list[currentPage];
    const Engine::Template* sample = levelSelectItemSample.get();
    if (!sample || !content) return nullptr;
    Engine::GameObject* page = sample->Instantiate(content->gameObject());
    if (!page) return nullptr;
    auto* frame = page->GetComponent<Engine::RectTransform>();
    if (!frame) frame = page->AddComponent<Engine::RectTransform>();
    // Equal left and right offsets shift the page without changing its width.
    frame->SetOffsetMin({pos_X, 0});
    frame->SetOffsetMax({pos_X, 0});
    Engine::Color color = Utilities::TryParseColor::ParseColor(record.color);
    if (auto* item = page->GetComponent<LevelSelectItem>()) {
        // The first page takes its background colour at once; later ones blend to it over one
        // second, which outlasts the default slide.
        float duration = start ? 0.0f : 1.0f;
        if (backgroundTop) Engine::Tween::DOColor(*backgroundTop, color, duration);
        if (backgroundBottom) Engine::Tween::DOColor(*backgroundBottom, color, duration);
        item->SetUp(record);
    }
    // The callbacks hold a Ref and test it because the page may be destroyed before its tweens
    // end.
    Engine::Ref<Engine::GameObject> pageRef = page;
    DOMoveX(page->transform(), 0, timeLeft).OnComplete([pageRef, sign, start] {
        if (start || !pageRef) return;
        // A small overshoot past the centre that settles.
        DOMoveX(pageRef->transform(), sign * 0.75f, 0.05f).OnComplete([pageRef] {
            if (pageRef) DOMoveX(pageRef->transform(), 0, 1.5f).SetEase(Engine::Ease::OutElastic);
        });
    });
    return frame;
}

void LevelSelectControl::InitDot() {
    const Engine::Template* sample = dotSample.get();
    if (!sample || !dotTrans) return;
    for (auto& record : leveldata().leveldatas) {
        Engine::GameObject* obj = sample->Instantiate(dotTrans->gameObject());
        if (!obj) continue;
        obj->name = "dot: " + std::to_string(record.id);
        auto* dot = obj->GetComponent<LevelSelectDot>();
        if (!dot) continue;
        dot->id = record.id;
        // A dot is lit when its record's id equals the page index, so ids must run 0, 1, 2 in list
        // order for the right dot to light.
        dot->SetUp(record.id == currentPage);
        levelSelectDots.emplace_back(dot);
    }
}

void LevelSelectControl::UpdateDot() {
    for (auto& dot : levelSelectDots)
        if (dot) dot->SetUp(dot->id == currentPage);
}

void LevelSelectControl::OnNextPage() { SlidePage(1); }
void LevelSelectControl::OnPrePage() { SlidePage(-1); }

void LevelSelectControl::SlidePage(int step) {
    // Presses during a slide are dropped, not queued, which keeps a single page leaving at a time.
    if (!allowClick) return;
    const int count = LevelCount();
    if (count == 0) return;
    allowClick = false;
    // The remainder of a negative number is negative in C++, hence the added count. With 5 levels,
    // going back from 0 gives -1, then 4; going on from 4 gives 5, then 0.
    currentPage = ((currentPage + step) % count + count) % count;
    const bool next = step > 0;
    Engine::Ref<Engine::RectTransform> entering =
        InitLevel(next ? withScreen : -withScreen, next ? -1.0f : 1.0f, false);
    // Ends the slide: the old page is destroyed, the new one takes its place in the list and
    // clicks are accepted again. If no page could be built, the list stays empty and the next
    // slide takes the branch without a leaving page.
    auto finish = [this, entering] {
        for (auto& t : transList)
            if (t) Engine::Destroy(t->gameObject());
        transList.clear();
        if (entering) transList.push_back(entering);
        allowClick = true;
    };
    Engine::RectTransform* leaving = transList.empty() ? nullptr : transList.front().get();
    if (leaving) {
        // The leaving page may still be settling from its own entry.
        Engine::Tween::Kill(leaving->transform());
        // The old page leaves on the side opposite to where the new one enters, and in the same
        // time, so both slides end together.
        DOMoveX(leaving->transform(), next ? -18.0f : 18.0f, timeLeft).OnComplete(finish);
    } else {
        finish();
    }
    UpdateDot();
}

void LevelSelectControl::OnClose() { Utilities::GameScenesLoader::LoadMainMenu({}); }

// Opening fills the panel anew, as the page may have changed since the last time. Closing keeps
// the object active until it has shrunk, because hiding it at once would cut the animation off.
void LevelSelectControl::SetActiveLevelStat(bool value) {
    if (!levelStat) return;
    Engine::Image* bg = levelStat->bg.get();
    if (value) {
        if (bg) Engine::Tween::DOFade(*bg, 1, 1);
        levelStat->gameObject()->SetActive(true);
        if (currentPage >= 0 && currentPage < LevelCount())
            levelStat->UpdateData(leveldata().leveldatas[currentPage]);
        if (levelStatTrans)
            Engine::Tween::DOScale(levelStatTrans->transform(), 1.0f, 0.5f)
                .SetEase(Engine::Ease::OutBack);
        return;
    }
    if (bg) Engine::Tween::DOFade(*bg, 0, 0.3f);
    // Held as a Ref so that the callback can tell whether the panel still exists when the shrink
    // ends.
    Engine::Ref<LevelStat> panel = levelStat.get();
    if (!levelStatTrans) {
        panel->gameObject()->SetActive(false);
        return;
    }
    // An opening animation that is still running would otherwise work against the shrink.
    Engine::Tween::Kill(levelStatTrans->transform());
    Engine::Tween::DOScale(levelStatTrans->transform(), 0.0f, 0.3f).OnComplete([panel] {
        if (panel) panel->gameObject()->SetActive(false);
    });
}

}  // namespace Bontu::GameUI
