#pragma once
// Which online-service providers the game talks to, and the frame system that runs
// their completions on the main thread and draws what the simulated ads show.
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/Ads.h"
#include "engine/services/AndroidRuntime.h"
#include "engine/services/AppServices.h"

namespace Engine::Services {

// none: no advertising and no app services. simulated: the project's own stand-ins,
// driven by two files of the services folder (kAdsFile, kRemoteFile).
enum class Kind { None, Simulated };
bool ParseKind(std::string_view text, Kind* kind);
const char* KindName(Kind kind);

// The simulated providers' files in the services folder: faults injected into the ads,
// and the remote values and messages the app services hand out.
inline constexpr const char* kAdsFile = "services-ads.json";
inline constexpr const char* kRemoteFile = "services-remote.json";

struct Setup {
    Kind kind = Kind::None;
    std::string folder;  // where the simulated providers' files are read; "" reads none
    // Seconds after which a full-screen ad closes by itself unless its file says
    // otherwise; 0 waits for the player (a run without a player sets it).
    double autoCloseSeconds = 0;
};

// Makes the providers of `setup`; the first call also hooks them into the frame.
void Install(const Setup& setup);
// Puts given providers in place (tests); null ones become "none".
void Use(std::unique_ptr<AdsProvider> ads, std::unique_ptr<AppServicesProvider> app,
         std::unique_ptr<AndroidRuntime> android = nullptr);
// Back to "none", with every pending completion dropped.
void Reset();

AdsProvider& Ads();
AppServicesProvider& App();
AndroidRuntime& Android();

// A provider that shows things of its own on screen (the simulated ads).
class ScreenProvider {
public:
    virtual ~ScreenProvider() = default;
    virtual void UpdateScreen() = 0;  // input to what it shows, in the frame's update
    virtual void DrawScreen() = 0;    // over everything else
};

}  // namespace Engine::Services
