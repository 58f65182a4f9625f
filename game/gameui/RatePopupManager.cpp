/*
 * Counts visits in the stored settings and shows the rating prompt when the count reaches a
 * threshold. Each manager counts once, at its first enabling, and nothing is counted after the
 * shown flag is stored.
 */
#include "game/gameui/RatePopupManager.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/gameui/RatePopUpUI.h"
#include "game/services/FireBaseManager.h"

BR_REGISTER_COMPONENT(RatePopupManager)

void RatePopupManager::OnEnable() {
    if (counted_) return;
    counted_ = true;
    CountVisit();
}

bool RatePopupManager::CountVisit() {
    namespace Settings = Engine::Settings;
    auto* services = FireBaseManager::instance;
    const int inGame = services ? services->GetCountOpenSceenShowPopupRateInGame()
                                : countOpenSceenShowPopupRateInGameWithoutServices;
    Engine::Log::Info("RatePopupManager " + std::to_string(inGame));
    if (Settings::GetInt(HasShownRatePopupKey, 0) > 0) return false;
    // While this counter is 0, the visit only sets it to 1 and is left out of the stored count.
    if (inGame == 0) {
        if (services)
            services->SetCountOpenSceenShowPopupRateInGame(1);
        else
            countOpenSceenShowPopupRateInGameWithoutServices = 1;
        return false;
    }
    const bool first = Settings::GetInt(FirstOpenKey, 0) == 0;
    const int count = Settings::GetInt(HomeVisitCountKey, 0) + 1;
    Engine::Log::Info("count " + std::to_string(count));
    Engine::Log::Info(std::string("isFirstOpen ") + (first ? "true" : "false"));
    Settings::SetInt(HomeVisitCountKey, count);
    Settings::Save();
    auto show = [this] {
        if (auto* ui = ratePopUpUI.get()) ui->Show();
    };
    // The first-open threshold applies until FirstOpenKey is set; after that only the interval
    // matters.
    if (first && count >= FireBaseManager::RateFirstOpen()) {
        show();
        Settings::SetInt(HomeVisitCountKey, 0);
        Settings::SetInt(FirstOpenKey, 1);
        Settings::Save();
        return true;
    }
    // With an interval of 3, counts 1 and 2 return false, and the third visit shows the prompt and
    // starts again from 0.
    if (count >= FireBaseManager::RateInterval()) {
        show();
        Settings::SetInt(HomeVisitCountKey, 0);
        Settings::Save();
        return true;
    }
    return false;
}
