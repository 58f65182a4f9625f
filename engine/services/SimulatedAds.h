#pragma once
// The project's own advertising provider: loads complete after a short delay on the
// services worker, a banner is a labelled strip at the bottom of the screen, and a
// full-screen ad is an overlay with a close button (pointer, touch, Escape or a
// controller's start button). Faults come from a JSON file:
//   {"consent": "granted" | "not_required" | "refused" | "request_error" | "form_error",
//    "delay": 0.5, "close_after": 0,
//    "banner" | "interstitial" | "rewarded" | "app_open":
//        {"load_failures": 0, "show_failures": 0, "never_completes": false, "delay": 0.5}}
// load_failures and show_failures fail the first N loads or shows of that format; a load
// that never completes times out after kLoadTimeout.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Ads.h"
#include "engine/services/Services.h"

namespace Engine::Services {

enum class ConsentOutcome { Granted, NotRequired, Refused, RequestError, FormError };

struct AdFaults {
    int loadFailures = 0;
    int showFailures = 0;
    bool neverCompletes = false;
    double delay = 0.5;  // seconds a load takes
};

struct AdsFaults {
    ConsentOutcome consent = ConsentOutcome::Granted;
    double closeAfter = -1;          // < 0: the provider's own setting
    std::array<AdFaults, 4> format;  // by AdFormat
    // Reads a fault file's text; every problem is added to *problems and that value
    // keeps its default.
    static AdsFaults Parse(const std::string& text, const std::string& name,
                           std::vector<std::string>* problems);
};

inline constexpr double kLoadTimeout = 30;  // seconds before a silent load fails
inline constexpr double kMaxDelay = 20;     // longest delay a fault file may ask for

class SimulatedAds : public AdsProvider, public ScreenProvider {
public:
    // Faults read from `faultFile` (none when it is empty or absent) as consent is asked.
    SimulatedAds(std::string faultFile, double autoCloseSeconds);
    SimulatedAds(AdsFaults faults, double autoCloseSeconds);
    ~SimulatedAds() override;

    void RequestConsentInfoUpdate(const ConsentRequest& request,
                                  std::function<void(const std::string&)> done) override;
    void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> done) override;
    bool CanRequestAds() const override;
    void Initialize(std::function<void()> done) override;
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size) override;
    void Load(AdFormat format, const std::string& unitId, AdLoadCallback done) override;

    void UpdateScreen() override;
    void DrawScreen() override;

    // What is on screen (tests and the drawing): the visible banner, the ad shown.
    struct Visible {
        bool banner = false;
        BannerSize bannerSize = BannerSize::Standard;
        bool fullScreen = false;
        AdFormat fullScreenFormat = AdFormat::Interstitial;
    };
    Visible visible() const;
    // Closes the full-screen ad as the player's close button does.
    void CloseFullScreen();
    const AdsFaults& faults() const;
    // Loads and shows asked for so far, per format.
    int loadsAsked(AdFormat format) const;
    int showsAsked(AdFormat format) const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine::Services
