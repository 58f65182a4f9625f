/*
 * Runs the star prompt: a tap lights the stars up to the chosen one, then a coroutine closes the
 * panel and, for a high enough star, opens the store page first. Show resets the stars and the
 * clicked flag for another round.
 */
#include "game/gameui/RatePopUpUI.h"

#include "engine/core/Settings.h"
#include "engine/ui/Image.h"
#include "game/utilities/LinkOpener.h"

BR_REGISTER_COMPONENT(RatePopUpUI)

void RatePopUpUI::OnEnable() {
    if (wired_) return;
    wired_ = true;
    if (auto* p = popupPanel.get()) p->SetActive(true);
    // The index is captured by value, so each listener keeps its own star number.
    for (size_t i = 0; i < starButton.size(); ++i)
        if (auto* b = starButton[i].get())
            b->onClick.AddListener([this, i] { OnStar(static_cast<int>(i)); });
    if (auto* b = closeButton.get()) b->onClick.AddListener([this] { ClosePopUp(); });
}

void RatePopUpUI::Show() {
    gameObject()->SetActive(true);
    if (auto* p = popupPanel.get()) p->SetActive(true);
    clicked = false;
    // Every star unlit again.
    for (auto& star : starButton)
        if (auto* image = star ? star->GetComponent<Engine::Image>() : nullptr)
            if (!starSprites.empty()) image->sprite = starSprites[0];
}

void RatePopUpUI::ClosePopUp() {
    if (auto* p = popupPanel.get()) p->SetActive(false);
}

void RatePopUpUI::GoToRateStore() {
    Bontu::Utilities::LinkOpener::Open(Bontu::Utilities::LinkOpener::StorePage());
}

void RatePopUpUI::OnStar(int index) {
    // Only the first tap counts until Show clears the flag.
    if (clicked) return;
    clicked = true;
    for (int i = 0; i <= index && i < static_cast<int>(starButton.size()); ++i)
        if (auto* image = starButton[static_cast<size_t>(i)]
                              ? starButton[static_cast<size_t>(i)]->GetComponent<Engine::Image>()
                              : nullptr)
            if (starSprites.size() > 1) image->sprite = starSprites[1];
    StartCoroutine(CloseLater(index));
}

Engine::Task RatePopUpUI::CloseLater(int index) {
    co_await Engine::Wait::RealSeconds(0.1);
    // With the default threshold of 4, index 4 opens the store and stores the shown flag, while
    // index 3 only closes the prompt.
    if (index >= ignoreThreshold) {
        GoToRateStore();
        Engine::Settings::SetInt(HasShownRatePopupKey, 1);
        Engine::Settings::Save();
    }
    ClosePopUp();
}
