/*
 * Plays the app services from one JSON file. Calls that take a completion callback go through Ask:
 * it registers a request, lets the worker read the file if no answer has stored it yet, and runs
 * the rest on the main thread in a frame once it is due. Parse turns the text into a RemoteFile,
 * kept in a State that these completions share. Remote values move in steps: a fetch copies them
 * from the file content to fetched, activation copies fetched to active, and RemoteText looks in
 * active, then in defaults.
 */
#include "engine/services/LocalAppServices.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/Dispatcher.h"
#include "engine/services/ServiceFile.h"

namespace Engine::Services {

namespace {
constexpr double kAnswerDelay = 0.05;  // how long the stand-in service takes to answer
constexpr double kTimeout = 30;
}  // namespace

// The provider owns this through a shared_ptr while queued work holds weak_ptrs, so an answer that
// comes after the provider is gone does nothing. The worker gets a copy of the file name and
// leaves the fields alone; they change without a lock, so the provider must be called on the main
// thread.
struct LocalAppServices::State {
    std::string file;
    bool read = false;
    RemoteFile content;
    bool analytics = false, tokenOnInit = false, messagingStarted = false;
    // Each step replaces a whole map, so a key missing from the fetched set also leaves active,
    // and RemoteText falls back to its default.
    std::map<std::string, std::string> defaults, fetched, active;
    std::function<void(const Message&)> onMessage;
    std::function<void(const std::string&)> onToken;
};

namespace {
using State = LocalAppServices::State;

// Runs `work` on the worker (reading the file the first time), then `then` on the main
// thread after the service's delay.
void Ask(const std::shared_ptr<State>& s, double delay, std::function<void(State&)> then,
         Completion onTimeout) {
    double now = Dispatcher::Now();
    uint64_t ticket = Dispatcher::Get().Request(now + delay, now + kTimeout, std::move(onTimeout));
    std::weak_ptr<State> weak = s;
    // Decided on the main thread, where read is changed. Calls made before the first answer each
    // read the file, and the test of st->read below keeps only the first result.
    bool needRead = !s->read;
    std::string file = s->file;
    Dispatcher::Get().RunOnWorker([ticket, weak, needRead, file, then] {
        std::vector<std::string> problems;
        std::optional<RemoteFile> content;
        if (needRead) {
            // Stays an empty RemoteFile when the file is missing or unreadable: present is false,
            // so fetches fail, and dependencies stay Available. It still counts as read, so a file
            // created later is not picked up.
            content.emplace();
            if (auto text = ReadServiceFile(file, &problems))
                content = RemoteFile::Parse(*text, file, &problems);
        }
        Dispatcher::Get().Fulfil(ticket, [weak, content, problems, then] {
            auto st = weak.lock();
            if (!st) return;
            if (content && !st->read) {
                // Reported once: only the first answer carries the file's problems.
                for (auto& p : problems) Log::Warning(p);
                st->content = *content;
                st->read = true;
            }
            then(*st);
        });
    });
}

// Gives the text form of a remote value: 42 becomes "42" and true becomes "true", while 2.5, null,
// lists and objects are refused. The library parses a whole number beyond 64 bits as floating
// point, so that is refused as well.
std::optional<std::string> TextForm(const nlohmann::json& v) {
    if (v.is_string()) {
        auto t = v.get<std::string>();
        if (t.size() > kMaxRemoteText) return std::nullopt;
        return t;
    }
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    return std::nullopt;
}

// A text that is too long is cut to kMaxRemoteText bytes here, where TextForm refuses it; a
// missing or non-text field gives nullopt.
std::optional<std::string> ShortText(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_string()) return std::nullopt;
    auto t = it->get<std::string>();
    if (t.size() > kMaxRemoteText) t.resize(kMaxRemoteText);
    return t;
}
}  // namespace

RemoteFile RemoteFile::Parse(const std::string& text, const std::string& name,
                             std::vector<std::string>* problems) {
    RemoteFile f;
    f.present = true;
    // The last argument turns exceptions off, so broken JSON comes back as a discarded value;
    // fetchOk is then still false and fetches fail.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problems->push_back(name + ": not a JSON object; the service answers nothing");
        return f;
    }
    f.fetchOk = true;
    if (auto it = j.find("dependencies"); it != j.end()) {
        const std::pair<const char*, DependencyStatus> known[] = {
            {"available", DependencyStatus::Available},
            {"disabled", DependencyStatus::UnavailableDisabled},
            {"missing", DependencyStatus::UnavailableMissing},
            {"other", DependencyStatus::UnavailableOther}};
        bool found = false;
        for (auto& [key, status] : known)
            if (it->is_string() && it->get<std::string>() == key) {
                f.dependencies = status;
                found = true;
            }
        if (!found)
            problems->push_back(name +
                                ": \"dependencies\" is not one of available, disabled, "
                                "missing, other; they are available");
    }
    if (auto it = j.find("fetch"); it != j.end()) {
        if (it->is_string() && (*it == "ok" || *it == "fail"))
            f.fetchOk = *it == "ok";
        else
            problems->push_back(name + ": \"fetch\" is not \"ok\" or \"fail\"; fetches succeed");
    }
    if (auto it = j.find("remote"); it != j.end()) {
        if (!it->is_object()) {
            problems->push_back(name + ": \"remote\" is not an object; no value is fetched");
        } else {
            // Values are refused one by one, so the others still arrive.
            for (auto& [key, value] : it->items()) {
                auto t = TextForm(value);
                if (t && key.size() <= kMaxRemoteText)
                    f.remote[key] = *t;
                else
                    problems->push_back(name + ": remote value \"" + key.substr(0, 64) +
                                        "\" is not a short text, a whole number or true/false; "
                                        "it is left out");
            }
        }
    }
    if (auto it = j.find("messages"); it != j.end()) {
        if (!it->is_array()) {
            problems->push_back(name + ": \"messages\" is not a list; none is sent");
        } else {
            for (auto& m : *it) {
                // Counts accepted messages only, so entries that are not objects do not use up the
                // limit.
                if (f.messages.size() >= kMaxMessages) {
                    problems->push_back(name + ": more than " + std::to_string(kMaxMessages) +
                                        " messages; the rest are not sent");
                    break;
                }
                if (!m.is_object()) {
                    problems->push_back(name + ": a message is not an object; it is not sent");
                    continue;
                }
                Timed t;
                auto after = m.find("after");
                // When the delay is not a number from 0 to 3600 it stays 0: 2.5 is kept, while -1
                // and 4000 give 0.
                if (after != m.end() && after->is_number() && std::isfinite(after->get<double>()) &&
                    after->get<double>() >= 0 && after->get<double>() <= 3600)
                    t.after = after->get<double>();
                t.message.from = ShortText(m, "from").value_or("");
                auto title = ShortText(m, "title");
                auto body = ShortText(m, "body");
                if (title || body) t.message.notification = Notification{title, body};
                f.messages.push_back(std::move(t));
            }
        }
    }
    return f;
}

LocalAppServices::LocalAppServices(std::string file) : state_(std::make_shared<State>()) {
    state_->file = std::move(file);
}
LocalAppServices::~LocalAppServices() = default;

void LocalAppServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    Ask(
        state_, kAnswerDelay,
        [done](State& s) {
            if (done) done(s.content.dependencies);
        },
        [done] {
            if (done) done(DependencyStatus::UnavailableOther);
        });
}

void LocalAppServices::SetAnalyticsCollectionEnabled(bool on) { state_->analytics = on; }
bool LocalAppServices::AnalyticsCollectionEnabled() const { return state_->analytics; }

void LocalAppServices::SetRemoteDefaults(std::map<std::string, std::string> defaults,
                                         std::function<void()> done) {
    // A delay of 0 makes the request due at once, but done still runs from RunDue, not inside this
    // call.
    Ask(state_, 0,
        [defaults = std::move(defaults), done](State& s) {
            s.defaults = defaults;
            if (done) done();
        },
        {});
}

// The cache time is ignored: the content is kept from the first read, so each successful fetch
// hands out the same values. A failed fetch leaves fetched as it was.
void LocalAppServices::FetchRemote(double, std::function<void(bool)> done) {
    Ask(
        state_, kAnswerDelay,
        [done](State& s) {
            bool ok = s.content.present && s.content.fetchOk;
            if (ok) s.fetched = s.content.remote;
            if (done) done(ok);
        },
        [done] {
            if (done) done(false);
        });
}

void LocalAppServices::ActivateRemote(std::function<void(bool)> done) {
    Ask(state_, 0,
        [done](State& s) {
            // Compared before the copy: the first activation after new values were fetched reports
            // true, a second one without another fetch reports false.
            bool changed = s.active != s.fetched;
            s.active = s.fetched;
            if (done) done(changed);
        },
        {});
}

std::string LocalAppServices::RemoteText(const std::string& key) const {
    if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
    return {};
}

void LocalAppServices::SetTokenRegistrationOnInitEnabled(bool on) { state_->tokenOnInit = on; }

void LocalAppServices::SetMessagingHandlers(std::function<void(const Message&)> onMessage,
                                            std::function<void(const std::string&)> onToken) {
    state_->onMessage = std::move(onMessage);
    state_->onToken = std::move(onToken);
    // Later calls only swap the handlers. A message looks up its handler in State when it is
    // delivered, so a swap also counts for messages already scheduled.
    if (state_->messagingStarted) return;
    state_->messagingStarted = true;
    // The token first, then the file's messages at their times, once.
    Ask(state_, kAnswerDelay,
        [weak = std::weak_ptr<State>(state_)](State& s) {
            if (s.tokenOnInit && s.onToken) s.onToken("simulated-registration-token");
            for (auto& m : s.content.messages) {
                // The file's "after" counts from this answer, not from the call: with handlers set
                // at 10.0 and the answer run at 10.05, an "after" of 2 is due at 12.05.
                double now = Dispatcher::Now();
                uint64_t ticket =
                    Dispatcher::Get().Request(now + m.after, now + m.after + kTimeout, {});
                Dispatcher::Get().RunOnWorker([ticket, weak, message = m.message] {
                    Dispatcher::Get().Fulfil(ticket, [weak, message] {
                        if (auto st = weak.lock(); st && st->onMessage) st->onMessage(message);
                    });
                });
            }
        },
        {});
}

}  // namespace Engine::Services
