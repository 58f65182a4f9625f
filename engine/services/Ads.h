#pragma once
// The advertising face the game talks to: the consent flow, the ads initialisation and
// the four formats. Every callback runs on the main thread (see Dispatcher.h). An error
// is a text; an empty text means no error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine::Services {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
enum class BannerSize { Standard, Smart };

const char* AdFormatName(AdFormat f);

struct Reward {
    std::string type;
    double amount = 0;
};

// A banner kept at the bottom of the screen.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    virtual bool IsDestroyed() const = 0;
    // A description of the ad on show; empty until one has loaded.
    virtual std::string ResponseInfo() const = 0;
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onLoadFailed;
};

// A loaded interstitial, rewarded or app-open ad.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool CanShow() const = 0;
    // The reward callback is used by rewarded ads only.
    virtual void Show(std::function<void(const Reward&)> onReward = {}) = 0;
    virtual void Destroy() = 0;
    virtual std::string ResponseInfo() const = 0;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onFailedToShow;
};

// Receives the loaded ad, or null and the error (both empty: the provider gave neither).
using AdLoadCallback = std::function<void(std::shared_ptr<FullScreenAd>, const std::string&)>;

struct ConsentRequest {
    bool debugGeographyEea = false;
    std::vector<std::string> testDeviceHashedIds;
};

class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    virtual void RequestConsentInfoUpdate(const ConsentRequest& request,
                                          std::function<void(const std::string& error)> done) = 0;
    // Shows the consent form when the consent state needs one; done(formError) after.
    virtual void LoadAndShowConsentFormIfRequired(
        std::function<void(const std::string& formError)> done) = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId,
                                                     BannerSize size) = 0;
    virtual void Load(AdFormat format, const std::string& unitId, AdLoadCallback done) = 0;
    // The unit identifier the advertising network publishes for tests of a format.
    static const std::string& TestUnitId(AdFormat format);
};

// Advertising switched off: consent never allows ad requests, nothing loads or shows.
class NoAds : public AdsProvider {
public:
    void RequestConsentInfoUpdate(const ConsentRequest&,
                                  std::function<void(const std::string&)> done) override;
    void LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> done) override;
    bool CanRequestAds() const override { return false; }
    void Initialize(std::function<void()>) override {}
    std::shared_ptr<BannerView> CreateBanner(const std::string&, BannerSize) override;
    void Load(AdFormat, const std::string&, AdLoadCallback) override {}
};

}  // namespace Engine::Services
