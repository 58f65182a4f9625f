/*
 * Starts the app services and turns remote configuration texts into checked values for the rest of
 * the game. Awake leads through the dependency check to a chain of fetch, activate and ReadValues,
 * with messaging set up beside it. Each step continues in the callback of the one before, so the
 * configured fields keep their initial values until ReadValues runs. A caller that needs the
 * banner kind is answered at once or when the values arrive, and an unusable text ends as a
 * fallback or an empty string.
 */
#include "game/services/FireBaseManager.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/services/WhileAlive.h"
#include "game/services/ServicesLog.h"

BR_REGISTER_COMPONENT(FireBaseManager)

FireBaseManager* FireBaseManager::instance = nullptr;
bool FireBaseManager::isFirebaseReady = false;

namespace {
using Bontu::Services::Log;
namespace S = Engine::Services;

// Counts the game reads from remote configuration stay within this range.
constexpr int kMaxCount = 1000;
constexpr size_t kMaxUnitId = 128;
constexpr size_t kMaxBannerKind = 32;

void Warn(const std::string& key) {
    Log("⚠️ Remote Config key '" + key + "' không tồn tại hoặc chưa được set, trả fallback.");
}

// An ad unit identifier: letters, digits and - _ / ~ . only, so it stays an identifier.
bool IsUnitId(const std::string& s) {
    // An empty text passes, since all_of is true when there are no characters: an unset key is
    // allowed, and AdmobManager then keeps its own identifier.
    return s.size() <= kMaxUnitId && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '/' || c == '~' || c == '.';
           });
}
bool IsBannerKind(const std::string& s) {
    return s.size() <= kMaxBannerKind && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
           });
}

std::string CheckedText(const std::string& key, bool (*valid)(const std::string&)) {
    std::string v = FireBaseManager::GetString(key, "");
    if (valid(v)) return v;
    Log("Remote Config key '" + key + "' is not a usable value; it is left empty.");
    return {};
}

int CheckedCount(const std::string& key, int fallback) {
    // Two checks share one fallback: GetInt deals with absent or malformed text, the next line
    // with the range. So 1000 is accepted, while 1001 and -1 give the fallback, which is not
    // checked itself.
    int v = FireBaseManager::GetInt(key, fallback);
    if (v >= 0 && v <= kMaxCount) return v;
    Log("Remote Config key '" + key + "' = " + std::to_string(v) + " is outside 0 to " +
        std::to_string(kMaxCount) + "; fallback " + std::to_string(fallback) + ".");
    return fallback;
}
}  // namespace

void FireBaseManager::Awake() {
    // A duplicate removes itself before it touches the services, so it neither replaces instance
    // nor starts a second initialisation.
    if (instance && instance != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
    Engine::World::Get().DontDestroyOnLoad(gameObject());
    InitializeFirebase();
}

void FireBaseManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void FireBaseManager::InitializeFirebase() {
    // The flag is static and outlives the component, so once the services are up a later component
    // does not set them up again.
    if (isFirebaseReady) return;
    S::App().CheckAndFixDependencies(S::WhileAlive(this, [this](S::DependencyStatus status) {
        // On failure isFirebaseReady stays false, so another call of InitializeFirebase can try
        // again.
        if (status != S::DependencyStatus::Available) {
            Log(std::string("Could not resolve the app services' dependencies: ") +
                S::DependencyStatusName(status));
            return;
        }
        Log("App services are ready.");
        S::App().SetAnalyticsCollectionEnabled(true);
        isFirebaseReady = true;
        SetupRemoteConfig();
        SetupMessaging();
    }));
}

void FireBaseManager::SetupRemoteConfig() {
    S::App().SetRemoteDefaults({}, [] { Log("Default Remote Config values set."); });
    FetchRemoteConfig();
}

void FireBaseManager::FetchRemoteConfig() {
    // The results of both steps are ignored, so ReadValues runs even after a failed fetch;
    // otherwise a waiting banner receiver would stay without an answer.
    S::App().FetchRemote(0, S::WhileAlive(this, [this](bool) {
                             Log("Remote Config fetch completed.");
                             S::App().ActivateRemote(S::WhileAlive(this, [this](bool) {
                                 Log("Remote Config activated!");
                                 ReadValues();
                             }));
                         }));
}

void FireBaseManager::ReadValues() {
    bannerTypeKey = CheckedText("banner_type_key", IsBannerKind);
    // Set before the receiver runs, so that one asking again from inside the call is answered at
    // once even when the kind is empty.
    valuesRead_ = true;
    if (OnBannerTypeFetched) {
        // The receiver may ask again from inside the call.
        auto receiver = std::move(OnBannerTypeFetched);
        // A moved-from std::function has an unspecified value, so the slot is emptied explicitly;
        // a later ReadValues could otherwise call the receiver again.
        OnBannerTypeFetched = nullptr;
        receiver(bannerTypeKey);
    }
    countOpen = CheckedCount("count_open_game", 0);
    idBannerAndroid = CheckedText("id_banner_android_key", IsUnitId);
    idInterAndroid = CheckedText("id_inter_android_key", IsUnitId);
    idOpenAppAndroid = CheckedText("id_open_app_android_key", IsUnitId);
    idNativedAndroid = CheckedText("id_native_android_key", IsUnitId);
    idBannerIOS = CheckedText("id_banner_ios_key", IsUnitId);
    idInterIOS = CheckedText("id_inter_ios_key", IsUnitId);
    idOpenIOS = CheckedText("id_open_ios_key", IsUnitId);
    idNativedIOS = CheckedText("id_native_ios_key", IsUnitId);
    countDieShowInterFirstGame = CheckedCount("count_die_show_inter_fisrt_game_key", 3);
    countDieShowInter = CheckedCount("count_die_show_inter_key", 1);
    // The field's current value is the fallback here, so an absent or rejected key leaves it as it
    // was, while the two counts above go back to fixed numbers.
    countOpenSceenShowPopupRate =
        CheckedCount("count_open_sceen_show_popup_rate_key", countOpenSceenShowPopupRate);
    countOpenSceenShowPopupRateFirstOpen = CheckedCount(
        "count_open_sceen_show_popup_rate_first_open_key", countOpenSceenShowPopupRateFirstOpen);
    Log("banner_type_key: " + bannerTypeKey);
    Log(std::string("isAppOpenAds: ") + (isAppOpenAds ? "True" : "False"));
    Log("countOpen: " + std::to_string(countOpen));
}

void FireBaseManager::SetupMessaging() {
    Log(TAG + " Setting up messaging.");
    S::App().SetTokenRegistrationOnInitEnabled(true);
    S::App().SetMessagingHandlers(S::WhileAlive(this,
                                                [this](const S::Message& m) {
                                                    Log(TAG + " Đã nhận thông báo từ: " + m.from);
                                                    std::string title = "(Không có tiêu đề)",
                                                                body = "(Không có nội dung)";
                                                    // Title and body are optional separately, so each
                                                    // has its own placeholder: a message with only the
                                                    // title "Hi" gives "Hi" and, on the second line, the
                                                    // placeholder for the body.
                                                    if (m.notification && m.notification->title)
                                                        title = *m.notification->title;
                                                    if (m.notification && m.notification->body)
                                                        body = *m.notification->body;
                                                    lastMessageText = title + "\n" + body;
                                                }),
                                  S::WhileAlive(this, [this](const std::string&) {
                                      Log(TAG + " A registration token has arrived.");
                                  }));
    RequestNotificationPermission();
}

void FireBaseManager::RequestNotificationPermission() {
    auto& android = S::Android();
    if (!android.IsAndroid()) {
        Log(TAG + " Not Android: no notification permission to ask for.");
        return;
    }
    // Notifications became a runtime permission with Android API level 33, so on 32 and below
    // there is nothing to request.
    if (android.ApiLevel() > 32 && !android.HasNotificationPermission())
        android.RequestNotificationPermission(123);
}

void FireBaseManager::OnGetBannerTypeFetched(BannerTypeCallback onBannerTypeFetched) {
    // Once the values are read the answer is known, an empty kind included: a receiver
    // that asks late must not wait for a read that never comes again.
    if (!bannerTypeKey.empty() || valuesRead_) {
        if (onBannerTypeFetched) onBannerTypeFetched(bannerTypeKey);
        return;
    }
    // There is a single slot: a second caller that asks before the values are read replaces the
    // first, which is then not called.
    OnBannerTypeFetched = std::move(onBannerTypeFetched);
}

void FireBaseManager::SetCountOpenSceenShowPopupRateInGame(int countOpenSceenShowPopupRate) {
    Log("SetCountOpen " + std::to_string(countOpenSceenShowPopupRate));
    // The parameter hides the member of the same name. The value goes to the separate in-game
    // field, and the one read from remote configuration stays unchanged.
    countOpenSceenShowPopupRateInGame = countOpenSceenShowPopupRate;
}

std::string FireBaseManager::GetString(const std::string& key, const std::string& fallback) {
    std::string v = S::App().RemoteText(key);
    // An empty text counts as not set, so a key deliberately set to nothing gets the fallback as
    // well.
    if (v.empty()) {
        Warn(key);
        return fallback;
    }
    return v;
}

int FireBaseManager::GetInt(const std::string& key, int fallback) {
    std::string v = S::App().RemoteText(key);
    if (v.empty()) {
        Warn(key);
        return fallback;
    }
    // A 64-bit value that does not fit 32 bits falls back rather than wrapping around.
    int64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole text must be used up: "12" passes, "12abc" and "3.5" stop early, and " 12" or
    // "+12" fail at the first character. 3000000000 fits int64_t but exceeds the largest int, so
    // it gives the fallback too.
    if (ec != std::errc() || end != v.data() + v.size() || n < std::numeric_limits<int>::min() ||
        n > std::numeric_limits<int>::max()) {
        Log("Remote Config key '" + key + "' is not a whole number within 32 bits; fallback " +
            std::to_string(fallback) + ".");
        return fallback;
    }
    return static_cast<int>(n);
}

bool FireBaseManager::GetBoolean(const std::string& key, bool fallback) {
    std::string v = S::App().RemoteText(key);
    if (v.empty()) {
        Warn(key);
        return fallback;
    }
    // The comparison is exact, so "True" or "yes" matches neither line and ends in the fallback.
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    Log("Remote Config key '" + key + "' is not true or false; fallback.");
    return fallback;
}

int FireBaseManager::RateInterval() {
    // Without a live manager a temporary one supplies the field's initial value, so that default
    // is defined in one place only.
    return instance ? instance->countOpenSceenShowPopupRate
                    : FireBaseManager().countOpenSceenShowPopupRate;
}
int FireBaseManager::RateFirstOpen() {
    return instance ? instance->countOpenSceenShowPopupRateFirstOpen
                    : FireBaseManager().countOpenSceenShowPopupRateFirstOpen;
}

// Clears only the static flag, so the next InitializeFirebase runs the whole start again; instance
// and the values already read stay as they are.
void FireBaseManager::ResetForTests() { isFirebaseReady = false; }
