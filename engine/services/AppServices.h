#pragma once
// The app-services face the game talks to: dependency check, analytics switch, remote
// configuration and push messaging. Every callback runs on the main thread.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Engine::Services {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableMissing,
    UnavailableOther
};
const char* DependencyStatusName(DependencyStatus s);

struct Notification {
    std::optional<std::string> title, body;
};
struct Message {
    std::string from;
    std::optional<Notification> notification;
};

class AppServicesProvider {
public:
    virtual ~AppServicesProvider() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual bool AnalyticsCollectionEnabled() const = 0;

    // Remote configuration: defaults, a fetch (false when it failed), the activation of
    // the fetched values, and the text form of an active value ("" when absent).
    virtual void SetRemoteDefaults(std::map<std::string, std::string> defaults,
                                   std::function<void()> done) = 0;
    virtual void FetchRemote(double cacheExpirationSeconds, std::function<void(bool ok)> done) = 0;
    virtual void ActivateRemote(std::function<void(bool changed)> done) = 0;
    virtual std::string RemoteText(const std::string& key) const = 0;

    // Messaging. The handlers replace earlier ones.
    virtual void SetTokenRegistrationOnInitEnabled(bool on) = 0;
    virtual void SetMessagingHandlers(std::function<void(const Message&)> onMessage,
                                      std::function<void(const std::string& token)> onToken) = 0;
};

// No app services: the dependency check answers unavailable, so every value keeps its
// default and no message arrives.
class NoAppServices : public AppServicesProvider {
public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool) override {}
    bool AnalyticsCollectionEnabled() const override { return false; }
    void SetRemoteDefaults(std::map<std::string, std::string>, std::function<void()>) override {}
    void FetchRemote(double, std::function<void(bool)>) override {}
    void ActivateRemote(std::function<void(bool)>) override {}
    std::string RemoteText(const std::string&) const override { return {}; }
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    void SetMessagingHandlers(std::function<void(const Message&)>,
                              std::function<void(const std::string&)>) override {}
};

}  // namespace Engine::Services
