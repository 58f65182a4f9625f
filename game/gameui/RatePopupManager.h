#pragma once
// Counts the player's visits to the home screen and offers the rating prompt when enough
// have been counted: first at a lower count, then at every regular count, never again once
// a five-star tap has sent the player to the store.
#include <string>

#include "engine/core/Component.h"

class RatePopUpUI;

class RatePopupManager : public Engine::Component {
public:
    static inline const std::string HomeVisitCountKey = "HomeVisitCount";
    static inline const std::string HasShownRatePopupKey = "HasShownRatePopup";
    static inline const std::string FirstOpenKey = "FirstOpen";

    // Visit counts at which the prompt shows (remote configuration may change them) and
    // the flag that keeps the first home visit of each run from being counted.
    static inline int countOpenSceenShowPopupRateFirstOpen = 3;
    static inline int countOpenSceenShowPopupRate = 5;
    static inline int countOpenSceenShowPopupRateInGame = 0;

    Engine::Ref<RatePopUpUI> ratePopUpUI;
    BR_COMPONENT(RatePopupManager, Engine::Component, ratePopUpUI)

    void OnEnable() override;
    // One visit of the home screen; true when it showed the prompt.
    bool CountVisit();

private:
    bool counted_ = false;
};
