/*
 * OnEnable must run before the paging calls, as it sets maxPage; every page change then goes
 * through InitData, which replaces all the rows.
 */
#pragma once
// The achievement list: ten rows a page with arrows and a "{0} To {1} Of {2}" caption,
// from the saved achievements.
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/model/AchievementData.h"

namespace Bontu::GameUI {

class MainMenuControl;

class AchievementControl : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> contentItemAchie;
    // Instantiated once for each row; without it the list stays empty.
    Engine::Asset<Engine::Template> itemAchieControlSample;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::Button> closeBtn;
    // Rows alternate between the two colours, and each page starts with this one because kPerPage
    // is even.
    Engine::Color colol_1{0.09f, 0.08f, 0.22f, 1};
    Engine::Color color_2{0.13f, 0.11f, 0.3f, 1};
    Engine::Ref<Engine::Text> infomationText;
    Engine::Ref<Engine::Button> nextPage;
    Engine::Ref<Engine::Button> prePage;
    BR_COMPONENT(AchievementControl, Engine::Component, contentItemAchie, itemAchieControlSample,
                 bg, closeBtn, colol_1, color_2, infomationText, nextPage, prePage)

    static constexpr int kPerPage = 10;
    // Counts from 0 and is reset on each enable.
    int currentPage = 0;
    // A number of pages, so the last page is maxPage - 1; 0 for an empty list.
    int maxPage = 0;
    Engine::Ref<MainMenuControl> menuControl;
    Model::AchievementData& achievementData() const;

    void OnEnable() override;
    void InitData();
    void ClearItem();
    void OnNextPage();
    void OnPrePage();

private:
    Engine::Ref<Engine::ScrollRect> scrollRect;
    // True once the button listeners are added, so a later enable does not repeat them.
    bool wired_ = false;
};

}  // namespace Bontu::GameUI
