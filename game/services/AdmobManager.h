#pragma once
// The persistent component that drives advertising: the consent flow, the ads
// initialisation, a banner kept at the bottom of the screen across scenes, an
// interstitial on every third death of the run, rewarded ads, and app-open ads when the
// player returns. Unit identifiers, the banner kind and the app-open pacing come from
// FireBaseManager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/Ads.h"

class AdmobManager : public Engine::Component {
    BR_COMPONENT(AdmobManager, Engine::Component, bannerIdAndroid, interstitialIdAndroid,
                 appOpenIdAndroid, TestDeviceHashedIds)
public:
    int countShowAd = 0;
    int countReloadBanner = 0;
    std::string bannerIdAndroid, interstitialIdAndroid, appOpenIdAndroid;
    int countReloadInterstitial = 0;
    std::string bannerType;
    std::vector<std::string> TestDeviceHashedIds;
    bool isShowOpenStartApp = false;
    int countOpenGameUser = 0;
    bool isShowAppOpen = false, isShowInter = false;
    bool isFirstOpenApp = true;
    bool wasInBackground = false;

    static AdmobManager* instance;

    // How long a loaded app-open ad stays usable, in seconds.
    static constexpr double TIMEOUT = 4 * 3600;
    double expireTime = 0;

    AdmobManager() = default;
    AdmobManager(const AdmobManager& o);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationFocus(bool focus) override;

    void CreateBannerView();
    void DestroyAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    // The death pacing: every third call attempts an interstitial.
    void CheckShowInterAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void ShowAppOpenAd();
    void LoadAppOpenAd(std::function<void()> loadComplete = {});
    bool IsAdAvailable() const;

    // What the manager holds (tests).
    const std::shared_ptr<Engine::Services::BannerView>& bannerView() const { return bannerView_; }
    bool hasInterstitial() const { return interstitialAd_ != nullptr; }
    bool hasAppOpen() const { return appOpenAd_ != nullptr; }

    // Wall-clock seconds for the app-open expiry; tests set their own clock.
    static double Now();
    static void SetClock(std::function<double()> clock);

private:
    void StartConsent();
    void InitializeAds();
    bool AdsAllowed() const;
    // Runs `what` on this component after `seconds` of game time.
    void Invoke(void (AdmobManager::*what)(), double seconds);
    Engine::Task InvokeTask(void (AdmobManager::*what)(), double seconds);
    const std::string& UnitId(Engine::Services::AdFormat f) const;

    std::string rewardIdAndroid;
    std::shared_ptr<Engine::Services::BannerView> bannerView_;
    std::shared_ptr<Engine::Services::FullScreenAd> interstitialAd_, rewardedAd_, appOpenAd_;
    bool idsCopied_ = false;
    bool adsReady_ = false;
    int deathsCounted_ = 0;  // for the log only
    int sceneHandler_ = 0;
};
