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

    // The visit counts at which the prompt shows come from remote configuration
    // (FireBaseManager), and so does the flag that keeps the first home visit of each run
    // from being counted; without that manager the flag is kept here.
    static inline int countOpenSceenShowPopupRateInGameWithoutServices = 0;

    Engine::Ref<RatePopUpUI> ratePopUpUI;
    BR_COMPONENT(RatePopupManager, Engine::Component, ratePopUpUI)

    void OnEnable() override;
    // One visit of the home screen; true when it showed the prompt.
    bool CountVisit();

private:
    bool counted_ = false;
};
