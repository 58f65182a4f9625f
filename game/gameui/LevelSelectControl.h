/*
 * Declares the state that a page change passes through. OnEnable sets the start page and builds
 * the first page and the dots; after that SlidePage alone changes the index, and InitLevel,
 * UpdateDot and the statistics panel read it. The index must therefore change before any of them
 * runs.
 */
#pragma once
// The level select: one level per full-screen page, sliding to the next or previous level
// with wrap-around, a row of dots, a statistics panel, and background bands in the colour
// of the level shown.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameui/LevelSelectDot.h"
#include "game/gameui/LevelStat.h"
#include "game/model/LevelData.h"

namespace Bontu::GameUI {

class LevelSelectControl : public Engine::Component {
public:
    Engine::Asset<Engine::Template> levelSelectItemSample;
    Engine::Ref<Engine::RectTransform> content;
    Engine::Asset<Engine::Template> dotSample;
    Engine::Ref<Engine::RectTransform> dotTrans;
    Engine::Ref<Engine::RectTransform> levelStatTrans;
    Engine::Ref<LevelStat> levelStat;
    Engine::Ref<Engine::Button> backBtn;
    Engine::Ref<Engine::Button> nextPage;
    Engine::Ref<Engine::Button> prePage;
    Engine::Ref<Engine::Button> statBtn;
    Engine::Ref<Engine::Image> backgroundTop;
    Engine::Ref<Engine::Image> backgroundBottom;

    // Index into the level list, and also the value that dot ids are compared with.
    int currentPage = 0;
    // Distance from the centre at which an entering page starts: positive for next, negative for
    // previous.
    float withScreen = 1920;
    // Seconds for a page to slide in or out; both use it so that they stay in step.
    float timeLeft = 0.2f;
    // False from the start of a slide until its finish step.
    bool allowClick = true;
    // The page on show: at most one entry, replaced when a slide finishes.
    std::vector<Engine::Ref<Engine::RectTransform>> transList;
    std::vector<Engine::Ref<LevelSelectDot>> levelSelectDots;

    BR_COMPONENT(LevelSelectControl, Engine::Component, levelSelectItemSample, content, dotSample,
                 dotTrans, levelStatTrans, levelStat, backBtn, nextPage, prePage, statBtn,
                 backgroundTop, backgroundBottom, withScreen, timeLeft)

    Model::LevelData& leveldata() const;

    void OnEnable() override;

    // Takes the starting offset, the direction of the overshoot, and whether this is the first
    // page, which skips the overshoot and the colour blend.
    Engine::RectTransform* InitLevel(float pos_X, float sign, bool start);
    void InitDot();
    void UpdateDot();
    void OnNextPage();
    void OnPrePage();
    void OnClose();
    void SetActiveLevelStat(bool value);

private:
    int LevelCount() const;
    void SlidePage(int step);
    bool initialised_ = false;
};

}  // namespace Bontu::GameUI
