#pragma once
// App services read from a local JSON file standing in for the service:
//   {"dependencies": "available" | "disabled" | "missing" | "other",
//    "fetch": "ok" | "fail",
//    "remote": {"<key>": "text" | whole number | true/false, ...},
//    "messages": [{"after": 2.0, "from": "...", "title": "...", "body": "..."}]}
// No file is no network: dependencies are available, every fetch fails and no value is
// ever fetched, so the game's defaults hold. Values of another type, texts longer than
// kMaxRemoteText and numbers that are not whole or not within 64 bits are refused with a
// message; the game checks what each key means.
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AppServices.h"

namespace Engine::Services {

inline constexpr size_t kMaxRemoteText = 256;
inline constexpr size_t kMaxMessages = 64;

struct RemoteFile {
    bool present = false;
    DependencyStatus dependencies = DependencyStatus::Available;
    bool fetchOk = false;
    std::map<std::string, std::string> remote;  // text forms
    struct Timed {
        double after = 0;
        Message message;
    };
    std::vector<Timed> messages;
    // Reads a file's text; each problem is added to *problems and the value is left out.
    static RemoteFile Parse(const std::string& text, const std::string& name,
                            std::vector<std::string>* problems);
};

class LocalAppServices : public AppServicesProvider {
public:
    explicit LocalAppServices(std::string file);
    ~LocalAppServices() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetAnalyticsCollectionEnabled(bool on) override;
    bool AnalyticsCollectionEnabled() const override;
    void SetRemoteDefaults(std::map<std::string, std::string> defaults,
                           std::function<void()> done) override;
    void FetchRemote(double cacheExpirationSeconds, std::function<void(bool)> done) override;
    void ActivateRemote(std::function<void(bool)> done) override;
    std::string RemoteText(const std::string& key) const override;
    void SetTokenRegistrationOnInitEnabled(bool on) override;
    void SetMessagingHandlers(std::function<void(const Message&)> onMessage,
                              std::function<void(const std::string&)> onToken) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine::Services
