/*
 * Keeps a page index counted from 0 and redraws everything from it: a step changes the index, then
 * UpdateData sets picture, text, previous button and counter. Pictures come from the component's
 * own list and texts from the tutorial configuration, so their lengths may differ. Every enable
 * starts again at the first page, and closing goes through the settings panel.
 */
#include "game/gameui/TutorialControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/GameConfig.h"
#include "game/gameui/MainMenuControl.h"
#include "game/gameui/SettingControl.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::TutorialControl)

namespace {
const std::vector<std::string>& Texts() {
    // Static because a reference to it is returned; without a loaded configuration the tutorial
    // simply has no texts.
    static const std::vector<std::string> none;
    const auto& config = Config::GameConfig::tutorialDataConfig;
    return config ? config->tutorials : none;
}
}  // namespace

int TutorialControl::PageCount() const {
    // With 12 pictures and 10 texts there are 12 pages, the last two without text; with neither,
    // the count is 0.
    return static_cast<int>(std::max(tutorialIcon.size(), Texts().size()));
}

void TutorialControl::OnEnable() {
    if (!settingControl) settingControl = GetComponentInParent<SettingControl>(true);
    currentPage = 0;
    if (!wired_) {
        wired_ = true;
        if (auto* b = nextBtn.get()) b->onClick.AddListener([this] { OnClickNext(); });
        if (auto* b = prevBtn.get()) b->onClick.AddListener([this] { OnClickPrevious(); });
        if (auto* b = closeBtn.get()) b->onClick.AddListener([this] { OncClickClose(); });
    }
    UpdateData();
}

void TutorialControl::UpdateData() {
    // Clamped before the cast, since a negative index would turn into a huge unsigned one.
    const size_t page = static_cast<size_t>(std::max(0, currentPage));
    if (auto* i = icon.get()) {
        const Engine::SpriteFrame* sprite = nullptr;
        if (page < tutorialIcon.size()) {
            sprite = tutorialIcon[page].get();
            if (!sprite)
                Engine::Log::Warning("tutorial: no picture \"" + tutorialIcon[page].path + "\"");
        }
        i->sprite = sprite ? tutorialIcon[page] : Engine::Asset<Engine::SpriteFrame>();
        // Switched off for a page without a picture, and on again by the next page that has one.
        i->SetEnabled(sprite != nullptr);
    }
    if (auto* t = description.get()) {
        const auto& texts = Texts();
        if (page >= texts.size())
            Engine::Log::Warning("tutorial: no text for page " + std::to_string(page + 1) +
                                 " in Datas/Tutorial");
        t->SetText(page < texts.size() ? texts[page] : "");
    }
    if (auto* b = prevBtn.get()) b->gameObject()->SetActive(currentPage > 0);
    if (auto* t = pageText.get())
        t->SetText(std::to_string(currentPage + 1) + " / " + std::to_string(PageCount()));
}

void TutorialControl::OnClickNext() {
    // Of 12 pages, index 10 steps on to 11; at 11 the test reads 12 < 12 and the tutorial closes.
    if (currentPage + 1 < PageCount()) {
        ++currentPage;
        UpdateData();
    } else {
        OncClickClose();
    }
}

void TutorialControl::OnClickPrevious() {
    if (currentPage <= 0) return;
    --currentPage;
    UpdateData();
}

void TutorialControl::OncClickClose() {
    if (auto* s = settingControl.get()) s->SetActiveTutorial(false);
}

}  // namespace Bontu::GameUI
