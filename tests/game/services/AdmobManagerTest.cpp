/*
 * Drives the ad manager against providers with chosen faults and checks when each kind of ad is
 * loaded, shown, retried or left out. A test sets up the providers and remote values, makes the
 * managers, raises game events such as deaths or focus changes, and moves time on with Run so that
 * delayed completions arrive. The outcome is read from two sides: the counters and flags of the
 * manager, and the loads, shows and visible ads noted by the provider. Tables that need a clean
 * start for each row call TearDown and SetUp themselves. In the fault settings format[0] is the
 * banner and format[1] the interstitial.
 */
#include <gtest/gtest.h>

#include "engine/services/WhileAlive.h"
#include "tests/game/services/ServicesFixture.h"

using Engine::Services::AdFormat;
using Engine::Services::AdsFaults;
using Engine::Services::ConsentOutcome;

namespace {

// A component of a scene, gone when the scene is left.
class SceneUser : public Engine::Component {
    BR_COMPONENT(SceneUser, Engine::Component)
};
BR_REGISTER_COMPONENT(SceneUser)

class Ads : public Fixture::Services {
protected:
    // Providers with `faults`, managers made, the consent flow and ads start-up done.
    void Start(AdsFaults faults = {}, const std::string& remote = "") {
        // The providers must be in place before the managers are made, because the managers begin
        // asking for consent and ads as soon as time runs.
        UseProviders(faults, remote);
        MakeManagers();
        Run(2);
    }
    // A death of the character, and time for what it started.
    void Die() {
        // Each call counts as one death, and the count decides whether an interstitial is due. The
        // short wait lets an ad appear but stays far below the five seconds of a reload.
        admob->CheckShowInterAd();
        Run(0.2);
    }
    void CloseAd() {
        // The ad is closed on the provider's side. The second that follows lets the manager hear
        // of it and lets the next load, which closing starts, arrive in time for the next turn.
        ads->CloseFullScreen();
        Run(1);
    }
};

TEST_F(Ads, EachConsentOutcomeDecidesWhetherTheRunHasAnyAds) {
    struct Case {
        ConsentOutcome consent;
        bool ads;
    } cases[] = {
        {ConsentOutcome::Granted, true},    {ConsentOutcome::NotRequired, true},
        {ConsentOutcome::Refused, false},   {ConsentOutcome::RequestError, false},
        {ConsentOutcome::FormError, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        AdsFaults f;
        f.consent = c.consent;
        Start(f);
        // Three deaths make an interstitial due, so a missing ad in the refused rows is the effect
        // of consent and not of the count.
        for (int i = 0; i < 3; ++i) Die();
        int loads = 0;
        for (auto format :
             {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen})
            loads += ads->loadsAsked(format);
        SCOPED_TRACE(static_cast<int>(c.consent));
        EXPECT_EQ(ads->visible().banner, c.ads);
        EXPECT_EQ(FullScreenShown(), c.ads);
        if (!c.ads) {
            // Without consent no format may even be requested, so the sum over all four has to be
            // zero, not just the number of visible ads.
            EXPECT_EQ(loads, 0);
        }
    }
}

TEST_F(Ads, AnInterstitialShowsOnTheThirdSixthAndNinthDeathOnly) {
    Start();
    for (int death = 1; death <= 10; ++death) {
        Die();
        // True for deaths 3, 6 and 9. The tenth death shows that the count starts again after the
        // last ad instead of staying due.
        bool due = death % 3 == 0;
        EXPECT_EQ(FullScreenShown(), due) << "death " << death;
        EXPECT_EQ(admob->isShowInter, due) << "death " << death;
        if (due) CloseAd();
        EXPECT_FALSE(admob->isShowInter);
    }
    EXPECT_EQ(ads->showsAsked(AdFormat::Interstitial), 3);
}

TEST_F(Ads, TheDeathCountRunsOnAcrossScenesAndAnUnreadyAdStillUsesItsTurn) {
    AdsFaults f;
    f.format[1].loadFailures = 1;  // the first interstitial never arrives
    Start(f);
    Die();
    Die();
    // Two deaths are counted by now, so the next one is due only if the count outlives the scene
    // change.
    LoadScene();  // a scene change keeps the managers and the count
    Die();
    // Not ready: the turn is used, a load starts, and the count begins again.
    EXPECT_FALSE(FullScreenShown());
    EXPECT_EQ(admob->countShowAd, 0);
    // One load from start-up, which failed, and one started by the death that found no ad ready.
    EXPECT_EQ(ads->loadsAsked(AdFormat::Interstitial), 2);
    Run(1);
    Die();
    Die();
    EXPECT_FALSE(FullScreenShown());
    Die();
    EXPECT_TRUE(FullScreenShown());
}

TEST_F(Ads, AFailedBannerIsRebuiltAtMostTwiceFiveSecondsApart) {
    struct Case {
        int failures;
        int loads;
        // The first load and two rebuilds make three loads at most. Two failures are thus made
        // good by the third load, while 3 and 10 failures end alike, with three loads and no
        // banner.
        bool shown;
    } cases[] = {{0, 1, true}, {1, 2, true}, {2, 3, true}, {3, 3, false}, {10, 3, false}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        AdsFaults f;
        f.format[0].loadFailures = c.failures;
        f.format[0].delay = 0.5;
        UseProviders(f);
        MakeManagers();
        Run(1);  // consent and start-up; the first banner load is on its way
        int before = ads->loadsAsked(AdFormat::Banner);
        ASSERT_EQ(before, 1);
        if (c.failures > 0) {
            // From the failure, the rebuild waits five seconds.
            for (int i = 0; i < 100 && admob->countReloadBanner == 0; ++i) Run(kFrame);
            ASSERT_EQ(admob->countReloadBanner, 1);
            // The two waits bracket the five seconds: after 4.9 there is still one load, after 5.1
            // there are two.
            Run(4.9);
            EXPECT_EQ(ads->loadsAsked(AdFormat::Banner), 1) << c.failures;
            Run(0.2);
            EXPECT_EQ(ads->loadsAsked(AdFormat::Banner), 2) << c.failures;
        }
        // Long enough for both five-second waits and the loads between them, and for a further
        // rebuild to show up if the limit did not hold.
        Run(30);
        EXPECT_EQ(ads->loadsAsked(AdFormat::Banner), c.loads) << c.failures;
        EXPECT_EQ(ads->visible().banner, c.shown) << c.failures;
        // A load that succeeds clears the count.
        EXPECT_EQ(admob->countReloadBanner, c.shown ? 0 : 3) << c.failures;
    }
}

TEST_F(Ads, TheBannerKindChoosesTheSizeAndSurvivesSceneLoads) {
    // Only the exact spelling SmartBanner gives the smart size. Another case, an empty value or an
    // unknown kind falls back to the standard size.
    struct Case {
        const char* kind;
        Engine::Services::BannerSize size;
    } cases[] = {{"SmartBanner", Engine::Services::BannerSize::Smart},
                 {"smartbanner", Engine::Services::BannerSize::Standard},
                 {"", Engine::Services::BannerSize::Standard},
                 {"Leaderboard", Engine::Services::BannerSize::Standard}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        Start({}, std::string(R"({"remote": {"banner_type_key": ")") + c.kind + "\"}}");
        ASSERT_TRUE(ads->visible().banner) << c.kind;
        EXPECT_EQ(ads->visible().bannerSize, c.size) << c.kind;
        LoadScene();
        Run(1);
        EXPECT_TRUE(ads->visible().banner) << c.kind;
        // Still one load after the scene change, so the banner on screen is the same one and not a
        // new request.
        EXPECT_EQ(ads->loadsAsked(AdFormat::Banner), 1) << c.kind;
    }
}

TEST_F(Ads, AFailedShowReloadsAtMostTwiceAfterFiveSeconds) {
    for (int showFailures : {1, 2, 3}) {
        TearDown();
        SetUp();
        AdsFaults f;
        f.format[1].showFailures = showFailures;
        Start(f);
        int shown = 0;
        for (int death = 1; death <= 9; ++death) {
            Die();
            if (death % 3 != 0) continue;
            // Taken after the death and its short wait, so that a reload started too early would
            // show as a difference below.
            int loads = ads->loadsAsked(AdFormat::Interstitial);
            if (FullScreenShown()) {
                ++shown;
                CloseAd();
                continue;
            }
            // The reload after a failed show waits five seconds.
            Run(4.5);
            // The 0.2 seconds in Die and these 4.5 make 4.7, still under five. The next wait goes
            // past the limit, so the reload can arrive before the next due death.
            EXPECT_EQ(ads->loadsAsked(AdFormat::Interstitial), loads) << showFailures;
            Run(1.5);
        }
        // Three shows are tried, at deaths 3, 6 and 9, and the first showFailures of them fail,
        // which leaves 2, 1 or 0 ads seen.
        EXPECT_EQ(shown, 3 - showFailures);
        EXPECT_EQ(ads->showsAsked(AdFormat::Interstitial), 3) << showFailures;
        // One load at start-up, one per failure retried (at most two), one per close.
        EXPECT_EQ(ads->loadsAsked(AdFormat::Interstitial), 1 + std::min(showFailures, 2) + shown)
            << showFailures;
        // A show that succeeds clears the count, so it ends at 0 after one or two failures. With
        // three there is no success and the count stays at 3, past the two reloads allowed.
        EXPECT_EQ(admob->countReloadInterstitial, showFailures >= 3 ? 3 : 0) << showFailures;
    }
}

class AppOpen : public Ads {
protected:
    void StartAppOpen(int countOpen) {
        Start({}, R"({"remote": {"count_open_game": )" + std::to_string(countOpen) + "}}");
        admob->OnApplicationFocus(true);  // the start-up's own focus change
    }
    // The player leaves the game and comes back; whether an app-open ad showed.
    bool ReturnToGame(double awaySeconds = 2) {
        admob->OnApplicationPause(true);
        admob->OnApplicationFocus(false);
        Run(awaySeconds);
        // Run does not move the wall clock, which decides the age of an app-open ad, so the time
        // away has to be added to it by hand.
        wallClock += awaySeconds;
        admob->OnApplicationPause(false);
        admob->OnApplicationFocus(true);
        Run(0.1);
        bool shown = FullScreenShown();
        // An ad left open would be on screen during the next return. Closing it also loads the ad
        // that a later return can show.
        if (shown) CloseAd();
        return shown;
    }
};

TEST_F(AppOpen, TheFirstLoadShowsAtOnceThenEveryCountOpenReturns) {
    struct Case {
        int countOpen;
        std::vector<bool> shown;  // returns 1, 2, ...
    } cases[] = {
        {3, {false, false, true, false, true, false, true}},
        // Absent (0): every return, the start-up ad having counted the first.
        {0, {true, true, true}},
        {1, {true, true, true}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        StartAppOpen(c.countOpen);
        EXPECT_EQ(firebase->countOpen, c.countOpen);
        // Leaving starts the first load; it shows as soon as it arrives.
        admob->OnApplicationFocus(false);
        Run(1);
        EXPECT_TRUE(FullScreenShown()) << c.countOpen;
        EXPECT_EQ(ads->visible().fullScreenFormat, AdFormat::AppOpen);
        CloseAd();
        // With a countOpen of 3 the ads come on returns 3, 5 and 7: the first takes three returns,
        // the later ones two each. With 0 or 1 each return shows one.
        for (size_t i = 0; i < c.shown.size(); ++i)
            EXPECT_EQ(ReturnToGame(), c.shown[i])
                << "countOpen " << c.countOpen << " return " << i + 1;
    }
}

TEST_F(AppOpen, AnAdOlderThanFourHoursIsNotShown) {
    StartAppOpen(1);
    admob->OnApplicationFocus(false);
    Run(1);
    CloseAd();  // the start-up one; closing loads the next
    ASSERT_TRUE(admob->IsAdAvailable());
    // Only the wall clock moves here, first to one second under the limit and then to one second
    // over it, so the ad expires by age without any frame being run.
    wallClock += AdmobManager::TIMEOUT - 1;
    EXPECT_TRUE(admob->IsAdAvailable());
    wallClock += 2;
    EXPECT_FALSE(admob->IsAdAvailable());
    // Asked for directly, past the counting of returns, so the age check alone has to hold the ad
    // back and leave the flag unset.
    admob->ShowAppOpenAd();
    Run(0.2);
    EXPECT_FALSE(FullScreenShown());
    EXPECT_FALSE(admob->isShowAppOpen);
}

TEST_F(AppOpen, AReturnWhileAnInterstitialIsOnScreenChangesNoCounter) {
    StartAppOpen(3);
    for (int i = 0; i < 3; ++i) Die();
    ASSERT_TRUE(admob->isShowInter);
    int before = admob->countOpenGameUser;
    admob->OnApplicationPause(true);
    // Losing focus normally starts the first app-open load. While an interstitial is up it must
    // not, since that focus change may come from the ad itself, so the load count below stays at
    // 0.
    admob->OnApplicationFocus(false);
    admob->OnApplicationFocus(true);
    Run(1);
    EXPECT_EQ(admob->countOpenGameUser, before);
    EXPECT_EQ(ads->loadsAsked(AdFormat::AppOpen), 0);
}

TEST_F(Ads, ALoadThatNeverCompletesTimesOutAndTheGameGoesOn) {
    AdsFaults f;
    f.format[1].neverCompletes = true;
    Start(f);
    EXPECT_FALSE(admob->hasInterstitial());
    // One second past the load timeout, after which the dispatcher must hold no work for the load
    // that hung.
    Run(Engine::Services::kLoadTimeout + 1);
    EXPECT_EQ(Engine::Services::Dispatcher::Get().pending(), 0u);
    for (int i = 0; i < 3; ++i) Die();  // asks again; that one hangs too
    EXPECT_FALSE(FullScreenShown());
    EXPECT_EQ(ads->loadsAsked(AdFormat::Interstitial), 2);
}

TEST_F(Ads, CompletionsForAManagerThatIsGoneTouchNothing) {
    UseProviders({});
    MakeManagers();
    Run(0.1);  // consent asked, not yet answered
    Engine::World::Get().DestroyImmediate(admob->gameObject());
    // The object is destroyed at once, so the pointer kept by the fixture would dangle. The
    // consent answer arrives during the run that follows and finds no manager to act on.
    admob = nullptr;
    Run(3);
    EXPECT_EQ(ads->loadsAsked(AdFormat::Interstitial), 0);
    EXPECT_FALSE(ads->visible().banner);
    EXPECT_EQ(AdmobManager::instance, nullptr);
}

TEST_F(Ads, ARewardedAdLoadsOnTheFirstAskShowsOnTheNextAndReloadsAfterClosing) {
    Start();
    admob->ShowRewardedAd();
    EXPECT_FALSE(FullScreenShown());
    Run(1);
    admob->ShowRewardedAd();
    ASSERT_TRUE(FullScreenShown());
    EXPECT_EQ(ads->visible().fullScreenFormat, AdFormat::Rewarded);
    CloseAd();
    // One load from the first ask and one started by closing. The reload only prepares the next ad
    // and shows nothing by itself.
    EXPECT_EQ(ads->loadsAsked(AdFormat::Rewarded), 2);
    EXPECT_FALSE(FullScreenShown());
}

TEST_F(Ads, ACompletionAfterItsSceneWasLeftTouchesNothing) {
    Start();
    // A component of the scene asks for an ad; the scene is left before it arrives.
    auto* owner = Engine::World::Get().CreateObject("SceneObject")->AddComponent<SceneUser>();
    int arrived = 0;
    // WhileAlive ties the callback to the owner. The scene change destroys the owner before the
    // load completes, so the completion is dropped and arrived stays 0, although the provider had
    // time to answer.
    Engine::Services::Ads().Load(
        AdFormat::Rewarded, "unit",
        Engine::Services::WhileAlive(owner, [&](auto, const std::string&) { ++arrived; }));
    LoadScene();
    Run(2);
    EXPECT_EQ(arrived, 0);
    EXPECT_EQ(AdmobManager::instance, admob);  // the kept manager is untouched
    EXPECT_TRUE(ads->visible().banner);
}

TEST_F(Ads, ASecondManagerRemovesItselfAndChangesNothing) {
    Start();
    // The second manager takes its whole object with it, so the pointer must not be used after the
    // run; the test looks the object up by name instead.
    auto* second = Engine::World::Get().CreateObject("Again")->AddComponent<AdmobManager>();
    Run(2);
    EXPECT_EQ(AdmobManager::instance, admob);
    (void)second;
    EXPECT_EQ(Engine::World::Get().Find("Again"), nullptr);
    EXPECT_EQ(ads->loadsAsked(AdFormat::Banner), 1);
}

TEST_F(Ads, UnitIdsComeFromRemoteConfigurationOrTheTestUnits) {
    // Only the interstitial id is configured. The banner id therefore stays empty and the banner's
    // response has to name the test unit instead.
    Start({}, R"({"remote": {"id_inter_android_key": "ca-app-pub-1111111111111111/2222222222"}})");
    Run(1);
    for (int i = 0; i < 3; ++i) Die();
    ASSERT_TRUE(FullScreenShown());
    EXPECT_EQ(admob->interstitialIdAndroid, "ca-app-pub-1111111111111111/2222222222");
    EXPECT_TRUE(admob->bannerIdAndroid.empty());
    ASSERT_TRUE(admob->bannerView());
    EXPECT_NE(admob->bannerView()->ResponseInfo().find(
                  Engine::Services::AdsProvider::TestUnitId(AdFormat::Banner)),
              std::string::npos);
}

}  // namespace
