/*
 * Holds the ads, app and Android providers in use and ties them to the frame. Install builds the
 * simulated pair or asks for none; both ways end in Use, which clears the dispatcher and swaps all
 * three. The first such call registers a system that runs due completions at the start of a frame
 * and lets an ads provider with a screen of its own update and draw.
 */
#include "engine/services/Services.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Dispatcher.h"
#include "engine/services/LocalAppServices.h"
#include "engine/services/SimulatedAds.h"

namespace Engine::Services {
namespace {

// Each pointer holds a provider from the start, and Use puts a "none" object in place of null;
// Ads, App and Android rely on this when they dereference.
struct Current {
    std::unique_ptr<AdsProvider> ads = std::make_unique<NoAds>();
    std::unique_ptr<AppServicesProvider> app = std::make_unique<NoAppServices>();
    std::unique_ptr<AndroidRuntime> android = std::make_unique<NotAndroid>();
};
Current& C() {
    static Current c;
    return c;
}

class ServicesSystem : public System {
public:
    void BeginFrame() override { Dispatcher::Get().RunDue(Dispatcher::Now()); }
    void Update() override {
        if (auto* s = dynamic_cast<ScreenProvider*>(C().ads.get())) s->UpdateScreen();
    }
    void Render() override {
        if (auto* s = dynamic_cast<ScreenProvider*>(C().ads.get())) s->DrawScreen();
    }
};

void AddSystemOnce() {
    // World is given a raw pointer, so the system is a static that outlives this call; the flag
    // keeps it from being registered twice.
    static ServicesSystem system;
    static bool added = false;
    if (added) return;
    added = true;
    World::Get().AddSystem(&system, FrameModule::Services);
}

std::string Join(const std::string& folder, const char* file) {
    // An empty folder must give an empty path, which ReadServiceFile takes as no file; joining it
    // would give "/services-remote.json", at the file system root.
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder + file : folder + "/" + file;
}
}  // namespace

bool ParseKind(std::string_view text, Kind* kind) {
    if (text == "none") {
        *kind = Kind::None;
    } else if (text == "simulated") {
        *kind = Kind::Simulated;
    } else {
        // *kind is left as it was, so a caller's default survives an unknown word.
        return false;
    }
    return true;
}

const char* KindName(Kind kind) { return kind == Kind::Simulated ? "simulated" : "none"; }

void Install(const Setup& setup) {
    AddSystemOnce();
    if (setup.kind == Kind::None) {
        Use(nullptr, nullptr);
        return;
    }
    // Both providers are built before Use runs, so a request registered by a constructor would be
    // dropped by the dispatcher reset.
    Use(std::make_unique<SimulatedAds>(Join(setup.folder, kAdsFile), setup.autoCloseSeconds),
        std::make_unique<LocalAppServices>(Join(setup.folder, kRemoteFile)));
}

void Use(std::unique_ptr<AdsProvider> ads, std::unique_ptr<AppServicesProvider> app,
         std::unique_ptr<AndroidRuntime> android) {
    AddSystemOnce();
    // Done while the old providers still exist: it waits for the worker's jobs and drops waiting
    // completions, so none meant for the old providers runs after the swap. References taken
    // earlier from Ads, App or Android end here, as the old objects are destroyed below.
    Dispatcher::Get().Reset();
    C().ads = ads ? std::move(ads) : std::make_unique<NoAds>();
    C().app = app ? std::move(app) : std::make_unique<NoAppServices>();
    C().android = android ? std::move(android) : std::make_unique<NotAndroid>();
}

void Reset() { Use(nullptr, nullptr); }

AdsProvider& Ads() { return *C().ads; }
AppServicesProvider& App() { return *C().app; }
AndroidRuntime& Android() { return *C().android; }

const char* AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app open";
    }
    return "ad";
}

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

const std::string& AdsProvider::TestUnitId(AdFormat format) {
    // The advertising network's published sample units, safe to request in any build.
    static const std::string ids[] = {
        "ca-app-pub-3940256099942544/6300978111", "ca-app-pub-3940256099942544/1033173712",
        "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/9257395921"};
    // The enum value is the index, so the ids must stay in the order AdFormat is declared.
    return ids[static_cast<int>(format)];
}

namespace {
class NoBanner : public BannerView {
public:
    void Load() override {}
    void Show() override {}
    void Destroy() override { destroyed_ = true; }
    bool IsDestroyed() const override { return destroyed_; }
    std::string ResponseInfo() const override { return {}; }

private:
    bool destroyed_ = false;
};
}  // namespace

void NoAds::RequestConsentInfoUpdate(const ConsentRequest&,
                                     std::function<void(const std::string&)> done) {
    if (done) done("advertising is switched off in this build");
}
void NoAds::LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> done) {
    if (done) done("advertising is switched off in this build");
}
std::shared_ptr<BannerView> NoAds::CreateBanner(const std::string&, BannerSize) {
    return std::make_shared<NoBanner>();
}

// Answers before it returns, where LocalAppServices answers from a frame. The fetch and activation
// of this class never call back, so nothing should wait on them.
void NoAppServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (done) done(DependencyStatus::UnavailableDisabled);
}

}  // namespace Engine::Services
