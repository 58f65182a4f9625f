/*
 * Runs the ads from consent to display. Awake starts the consent request, whose callbacks lead to
 * the ads' initialisation; that sets adsReady_ and then asks for the banner and the first
 * interstitial. The load methods refuse to work until that flag is set, and the callbacks of a
 * full-screen ad clear it or load its successor. Deaths pace the interstitials, while pause and
 * focus events pace the app-open ads, with isShowInter and isShowAppOpen keeping focus changes
 * during an ad out of that count.
 */
#include "game/services/AdmobManager.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/services/WhileAlive.h"
#include "game/services/FireBaseManager.h"
#include "game/services/ServicesLog.h"

BR_REGISTER_COMPONENT(AdmobManager)

AdmobManager* AdmobManager::instance = nullptr;

namespace {
using Bontu::Services::Log;
namespace S = Engine::Services;
using S::AdFormat;

// The hashed identifier of the development test device added after initialisation.
constexpr const char* kTestDeviceHashedId = "6D089F63A7B3EE3CED33E50D66F05048";
constexpr double kRetrySeconds = 5;
constexpr int kMaxRetries = 2;

// A function-local static is built on first use, so SetClock works whatever the order in which
// static objects are initialised.
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

// Copies the listed identifiers only: loaded ads, counters, flags and the scene handler start
// fresh, so two components do not share an ad object or a handler number.
AdmobManager::AdmobManager(const AdmobManager& o)
    : Component(o),
      bannerIdAndroid(o.bannerIdAndroid),
      interstitialIdAndroid(o.interstitialIdAndroid),
      appOpenIdAndroid(o.appOpenIdAndroid),
      TestDeviceHashedIds(o.TestDeviceHashedIds) {}

double AdmobManager::Now() {
    if (Clock()) return Clock()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
void AdmobManager::SetClock(std::function<double()> clock) { Clock() = std::move(clock); }

void AdmobManager::Awake() {
    // A second manager removes its own object and leaves the first in place; OnDestroy compares
    // with this so that the duplicate's end does not clear instance.
    if (instance) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::World::Get().DontDestroyOnLoad(gameObject());
    StartConsent();
}

void AdmobManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdmobManager::StartConsent() {
    S::ConsentRequest request;
    request.debugGeographyEea = true;
    request.testDeviceHashedIds = TestDeviceHashedIds;
    // The steps are chained through callbacks: consent information, then the form, then
    // CanRequestAds. An error in either of the first two ends the chain, which leaves adsReady_
    // false and so keeps the load methods from requesting anything.
    S::Ads().RequestConsentInfoUpdate(
        request, S::WhileAlive(this, [this](const std::string& error) {
            isFirstOpenApp = true;
            if (!error.empty()) {
                Log(error);
                return;
            }
            S::Ads().LoadAndShowConsentFormIfRequired(
                S::WhileAlive(this, [this](const std::string& formError) {
                    // Raised again so that OnApplicationFocus passes over the next focus gain; the
                    // return from a consent form would otherwise count as the player coming back.
                    isFirstOpenApp = true;
                    if (!formError.empty()) {
                        Log(formError);
                        return;
                    }
                    if (S::Ads().CanRequestAds()) InitializeAds();
                }));
        }));
}

void AdmobManager::InitializeAds() {
    // idsCopied_ limits the copying to one time, and an empty remote text leaves the component's
    // own identifier in place.
    if (auto* fb = FireBaseManager::instance; fb && !idsCopied_) {
        idsCopied_ = true;
        auto copy = [](const std::string& remote, std::string& own) {
            if (!remote.empty()) own = remote;
        };
        copy(fb->GetIdBannerAndroid(), bannerIdAndroid);
        copy(fb->GetIdInterAndroid(), interstitialIdAndroid);
        copy(fb->GetIdOpenAppAndroid(), appOpenIdAndroid);
        copy(fb->GetIdRewardAndroid(), rewardIdAndroid);
    }
    S::Ads().Initialize(S::WhileAlive(this, [this] {
        // Must come before the calls below, as CreateBannerView and LoadInterstitialAd give up
        // while it is false. The banner callback can run at once when FireBaseManager has already
        // read the kind.
        adsReady_ = true;
        if (auto* fb = FireBaseManager::instance)
            fb->OnGetBannerTypeFetched(S::WhileAlive(this, [this](const std::string& kind) {
                bannerType = kind;
                Log("bannerType " + bannerType);
                CreateBannerView();
            }));
        LoadInterstitialAd();
    }));
    TestDeviceHashedIds.push_back(kTestDeviceHashedId);
}

// The banner's identifier is the starting choice and the other three formats replace it. If the
// chosen one is empty, the provider's test unit is used, so a request does not go out with an
// empty identifier.
const std::string& AdmobManager::UnitId(AdFormat f) const {
    const std::string* own = &bannerIdAndroid;
    if (f == AdFormat::Interstitial) own = &interstitialIdAndroid;
    if (f == AdFormat::Rewarded) own = &rewardIdAndroid;
    if (f == AdFormat::AppOpen) own = &appOpenIdAndroid;
    return own->empty() ? S::AdsProvider::TestUnitId(f) : *own;
}

void AdmobManager::Invoke(void (AdmobManager::*what)(), double seconds) {
    StartCoroutine(InvokeTask(what, seconds));
}

Engine::Task AdmobManager::InvokeTask(void (AdmobManager::*what)(), double seconds) {
    // The method runs only after the wait, so it works on the component's state at that later
    // moment, not on the state when it was scheduled.
    co_await Engine::Wait::Seconds(seconds);
    (this->*what)();
}

// ---- banner ----

bool AdmobManager::AdsAllowed() const {
    // No ad is asked for before consent allowed it and the ads are initialised.
    if (!adsReady_) Log("Ads are not initialised: no ad is requested.");
    return adsReady_;
}

void AdmobManager::CreateBannerView() {
    if (!AdsAllowed()) return;
    Log("Creating banner view");
    // The old banner goes first, so at most one is held when a retry or a scene load calls this
    // again.
    DestroyAd();
    auto size = bannerType == "SmartBanner" ? S::BannerSize::Smart : S::BannerSize::Standard;
    Log("adSize: " + bannerType);
    bannerView_ = S::Ads().CreateBanner(UnitId(AdFormat::Banner), size);
    Log("Loading banner ad.");
    // Weak, because the banner holds these callbacks itself: a shared pointer captured in them
    // would form a cycle and keep the banner alive.
    std::weak_ptr<S::BannerView> weak = bannerView_;
    bannerView_->onLoaded = S::WhileAlive(this, [this, weak] {
        auto b = weak.lock();
        Log("Banner view loaded an ad with response : " + (b ? b->ResponseInfo() : ""));
        countReloadBanner = 0;
    });
    bannerView_->onLoadFailed = S::WhileAlive(this, [this, weak](const std::string& error) {
        Log("Banner view failed to load an ad with error : " + error);
        // The first and second failures in a row each schedule another try five seconds later, the
        // third does not; a successful load sets the count back to 0. A banner that still has a
        // response is not replaced.
        ++countReloadBanner;
        auto b = weak.lock();
        if (countReloadBanner <= kMaxRetries && (!b || b->ResponseInfo().empty()))
            Invoke(&AdmobManager::CreateBannerView, kRetrySeconds);
    });
    bannerView_->Load();
}

void AdmobManager::DestroyAd() {
    if (!bannerView_) return;
    Log("Destroying banner view.");
    bannerView_->Destroy();
    bannerView_.reset();
}

void AdmobManager::OnEnable() {
    sceneHandler_ = Engine::World::Get().AddSceneLoadedHandler(
        S::WhileAlive(this, [this](const std::string& scene) {
            // An empty bannerType means the kind has not arrived yet or arrived empty; a scene
            // load then leaves the banner alone.
            if (!S::Ads().CanRequestAds() || bannerType.empty()) return;
            Log("Scene loaded: " + scene + ", refreshing banner.");
            // A banner that already holds an ad is only shown again, which saves a new request; a
            // missing, destroyed or unfilled one is rebuilt.
            if (bannerView_ && !bannerView_->IsDestroyed() && !bannerView_->ResponseInfo().empty())
                bannerView_->Show();
            else
                CreateBannerView();
        }));
}

void AdmobManager::OnDisable() {
    // Zero stands for no handler, so a repeated OnDisable removes nothing.
    if (sceneHandler_) Engine::World::Get().RemoveSceneLoadedHandler(sceneHandler_);
    sceneHandler_ = 0;
}

// ---- interstitial ----

void AdmobManager::LoadInterstitialAd() {
    if (!AdsAllowed()) return;
    if (interstitialAd_) {
        interstitialAd_->Destroy();
        interstitialAd_.reset();
    }
    Log("Loading the interstitial ad.");
    S::Ads().Load(
        AdFormat::Interstitial, UnitId(AdFormat::Interstitial),
        S::WhileAlive(this, [this](std::shared_ptr<S::FullScreenAd> ad, const std::string& error) {
            // A failed load schedules no retry; the next ShowInterstitialAd that finds no ad
            // starts another load.
            if (!ad || !error.empty()) {
                Log("interstitial ad failed to load an ad with error : " + error);
                return;
            }
            Log("Interstitial ad loaded with response : " + ad->ResponseInfo());
            interstitialAd_ = ad;
            // A completed showing ends the run of failures, and the next ad is requested at once
            // so that it can be ready before it is due.
            ad->onClosed = S::WhileAlive(this, [this] {
                isShowInter = false;
                countReloadInterstitial = 0;
                Log("Interstitial ad full screen content closed.");
                interstitialAd_.reset();
                LoadInterstitialAd();
            });
            ad->onFailedToShow = S::WhileAlive(this, [this](const std::string& e) {
                Log("Interstitial ad failed to open full screen content with error : " + e);
                isShowInter = false;
                interstitialAd_.reset();
                // Failures to show are limited like the banner's: the first two load a new ad
                // after five seconds, the third stops until ShowInterstitialAd asks again.
                ++countReloadInterstitial;
                if (countReloadInterstitial <= kMaxRetries)
                    Invoke(&AdmobManager::LoadInterstitialAd, kRetrySeconds);
            });
        }));
}

void AdmobManager::ShowInterstitialAd() {
    if (interstitialAd_ && interstitialAd_->CanShow()) {
        isShowInter = true;
        Log("Showing interstitial ad.");
        interstitialAd_->Show();
        return;
    }
    // This call shows nothing; the ad requested here serves a later call.
    LoadInterstitialAd();
    Log("Interstitial ad is not ready yet.");
}

void AdmobManager::CheckShowInterAd() {
    ++deathsCounted_;
    ++countShowAd;
    // Deaths 3, 6 and 9 reach the limit. The counter returns to 0 even when no ad was ready, so
    // the next attempt comes three deaths later.
    if (countShowAd >= 3) {
        Log("Death " + std::to_string(deathsCounted_) + " of the run: an interstitial is due.");
        ShowInterstitialAd();
        countShowAd = 0;
    }
}

// ---- rewarded ----

void AdmobManager::LoadRewardedAd() {
    if (!AdsAllowed()) return;
    if (rewardedAd_) {
        rewardedAd_->Destroy();
        rewardedAd_.reset();
    }
    Log("Loading the rewarded ad.");
    S::Ads().Load(
        AdFormat::Rewarded, UnitId(AdFormat::Rewarded),
        S::WhileAlive(this, [this](std::shared_ptr<S::FullScreenAd> ad, const std::string& error) {
            if (!ad || !error.empty()) {
                Log("Rewarded ad failed to load an ad with error : " + error);
                return;
            }
            Log("Rewarded ad loaded with response : " + ad->ResponseInfo());
            rewardedAd_ = ad;
            // Both endings go straight to LoadRewardedAd, which drops the used ad before it asks
            // for the next.
            ad->onClosed = S::WhileAlive(this, [this] {
                Log("Rewarded Ad full screen content closed.");
                LoadRewardedAd();
            });
            ad->onFailedToShow = S::WhileAlive(this, [this](const std::string& e) {
                Log("Rewarded ad failed to open full screen content with error : " + e);
                LoadRewardedAd();
            });
        }));
}

void AdmobManager::ShowRewardedAd() {
    // With no ad held the call only starts a load, and the player sees the ad at a later call.
    if (!rewardedAd_) {
        LoadRewardedAd();
        return;
    }
    if (!rewardedAd_->CanShow()) return;
    rewardedAd_->Show([](const S::Reward& reward) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%g", reward.amount);
        Log("Rewarded ad rewarded the user. Type: " + reward.type + ", amount: " + amount + ".");
    });
}

// ---- app open ----

void AdmobManager::LoadAppOpenAd(std::function<void()> loadComplete) {
    if (!AdsAllowed()) return;
    Log("Loading app open ad.");
    if (appOpenAd_) {
        appOpenAd_->Destroy();
        appOpenAd_.reset();
    }
    S::Ads().Load(AdFormat::AppOpen, UnitId(AdFormat::AppOpen),
                  S::WhileAlive(this, [this, loadComplete](std::shared_ptr<S::FullScreenAd> ad,
                                                           const std::string& error) {
                      if (!error.empty()) {
                          Log("App open ad failed to load an ad with error : " + error);
                          if (loadComplete) loadComplete();
                          return;
                      }
                      if (!ad) {
                          Log("Unexpected error: App open ad load event fired with null ad and "
                              "null error.");
                          return;
                      }
                      Log("App open ad loaded with response : " + ad->ResponseInfo());
                      appOpenAd_ = ad;
                      // An ad loaded at clock 1000 is usable until 1000 + 14400 = 15400; from that
                      // second on IsAdAvailable says no.
                      expireTime = Now() + TIMEOUT;
                      ad->onClosed = S::WhileAlive(this, [this] {
                          Log("App open ad full screen content closed.");
                          isShowAppOpen = false;
                          LoadAppOpenAd();
                      });
                      ad->onFailedToShow = S::WhileAlive(this, [this](const std::string& e) {
                          isShowAppOpen = false;
                          Log("App open ad failed to open full screen content with error : " + e);
                          LoadAppOpenAd();
                      });
                      // Only the first app-open ad is shown as soon as it arrives. Without this
                      // flag each closed ad would load and show the next one, since onClosed calls
                      // LoadAppOpenAd; later ads wait for OnApplicationFocus.
                      if (!isShowOpenStartApp) {
                          isShowOpenStartApp = true;
                          ShowAppOpenAd();
                      }
                      if (loadComplete) loadComplete();
                  }));
}

bool AdmobManager::IsAdAvailable() const {
    return appOpenAd_ && appOpenAd_->CanShow() && Now() < expireTime;
}

void AdmobManager::ShowAppOpenAd() {
    if (IsAdAvailable()) {
        Log("Showing app open ad.");
        // Showing an ad restarts the pacing of returns, and isShowAppOpen is raised before Show
        // because the ad itself can change the focus.
        countOpenGameUser = 1;
        isShowAppOpen = true;
        appOpenAd_->Show();
        return;
    }
    Log("App open ad is not ready yet.");
}

// ---- focus and pause ----

void AdmobManager::OnApplicationPause(bool pause) {
    // Resuming does not clear the flag, because OnApplicationFocus still has to see it; it is
    // cleared there once an app-open ad is due.
    if (pause) wasInBackground = true;
    Log(std::string("wasInBackground ") + (wasInBackground ? "True" : "False"));
}

void AdmobManager::OnApplicationFocus(bool focus) {
    // Focus changes during an ad or around the consent form are not returns of the player. The
    // first focus gain lowers isFirstOpenApp, so the gains after it can count.
    if (isShowAppOpen || isFirstOpenApp || isShowInter) {
        if (focus) isFirstOpenApp = false;
        return;
    }
    Log(std::string("OnApplicationFocus ") + (focus ? "True" : "False"));
    if (focus && wasInBackground) {
        auto* fb = FireBaseManager::instance;
        // The count is tested before it is raised. With countOpen 2 and a count of 0, the first
        // two returns raise it to 2 and the third asks for an ad; a shown ad sets it to 1 and the
        // increment below makes it 2. The test against 0 keeps that first return free of ads even
        // when countOpen is 0.
        if (fb && fb->isAppOpenAds && countOpenGameUser >= fb->countOpen &&
            countOpenGameUser != 0) {
            ShowAppOpenAd();
            wasInBackground = false;
        }
        ++countOpenGameUser;
    } else {
        // Reached on a focus loss, or on a gain with no pause before it: a new ad is requested
        // now, replacing any held one, so that it can be ready for the next return.
        LoadAppOpenAd();
    }
}
