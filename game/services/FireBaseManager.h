#pragma once
// The persistent component that connects the game to the app services: the dependency
// check, the analytics switch, remote configuration (the ad unit identifiers, the banner
// kind, the app-open frequency and the rating-prompt thresholds, read once per process)
// and push messaging with the notification permission. Every remote value is checked
// for its type and range; a value that fails keeps its fallback, with a log line.
#include <functional>
#include <string>

#include "engine/core/Component.h"

class FireBaseManager : public Engine::Component {
    BR_COMPONENT(FireBaseManager, Engine::Component, isAppOpenAds, countOpen,
                 countDieShowInterFirstGame, countDieShowInter)
public:
    using BannerTypeCallback = std::function<void(const std::string&)>;

    BannerTypeCallback OnBannerTypeFetched;
    std::string bannerTypeKey;
    bool isAppOpenAds = true;
    int countOpen = 3;
    std::string idBannerAndroid, idInterAndroid, idOpenAppAndroid, idRewardAndroid,
        idNativedAndroid;
    std::string idBannerIOS, idInterIOS, idOpenIOS, idRewardIOS, idNativedIOS;
    int countOpenSceenShowPopupRate = 5;
    int countOpenSceenShowPopupRateFirstOpen = 3;
    int countOpenSceenShowPopupRateInGame = 0;
    int countDieShowInterFirstGame = 3;
    int countDieShowInter = 1;
    std::string TAG = "FireBaseManager";
    // The title and body of the last message received (composed, not shown).
    std::string lastMessageText;

    static FireBaseManager* instance;
    // Set once the app services were found usable; they are set up once per process.
    static bool isFirebaseReady;

    void Awake() override;
    void OnDestroy() override;

    void OnGetBannerTypeFetched(BannerTypeCallback onBannerTypeFetched);
    const std::string& GetBannerTypeKey() const { return bannerTypeKey; }
    const std::string& GetIdBannerAndroid() const { return idBannerAndroid; }
    const std::string& GetIdInterAndroid() const { return idInterAndroid; }
    const std::string& GetIdOpenAppAndroid() const { return idOpenAppAndroid; }
    const std::string& GetIdRewardAndroid() const { return idRewardAndroid; }
    const std::string& GetIdNativedAndroid() const { return idNativedAndroid; }
    const std::string& GetIdBannerIOS() const { return idBannerIOS; }
    const std::string& GetIdInterIOS() const { return idInterIOS; }
    const std::string& GetIdOpenIOS() const { return idOpenIOS; }
    const std::string& GetIdRewardIOS() const { return idRewardIOS; }
    const std::string& GetIdNativedIOS() const { return idNativedIOS; }
    // The rating prompt's thresholds: home visits between prompts, and before the first.
    int GetCountOpenSceenShowPopupRate() const { return countOpenSceenShowPopupRate; }
    int GetCountOpenSceenShowPopupRateFirst() const { return countOpenSceenShowPopupRateFirstOpen; }
    int GetCountOpenSceenShowPopupRateInGame() const { return countOpenSceenShowPopupRateInGame; }
    void SetCountOpenSceenShowPopupRateInGame(int countOpenSceenShowPopupRate);

    // The active remote value of `key`, or `fallback` (with a warning) when it is absent
    // or empty. GetInt also falls back when the text is not a whole number within 32 bits,
    // GetBoolean when it is not true/false.
    static std::string GetString(const std::string& key, const std::string& fallback);
    static int GetInt(const std::string& key, int fallback);
    static bool GetBoolean(const std::string& key, bool fallback);

    // The rating thresholds a reader should use: the live manager's, or the defaults
    // (5 and 3) when there is none.
    static int RateInterval();
    static int RateFirstOpen();

    // Forgets the once-per-process flag (tests).
    static void ResetForTests();

private:
    void InitializeFirebase();
    void SetupRemoteConfig();
    void FetchRemoteConfig();
    void ReadValues();
    void SetupMessaging();
    void RequestNotificationPermission();
    bool valuesRead_ = false;
};
