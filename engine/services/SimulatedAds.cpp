/*
 * Plays consent, banners and full-screen ads with timers instead of an ad network, failing where
 * the faults say so. RequestConsentInfoUpdate reads the fault file on the worker and installs its
 * faults, so loads asked for before that run on the earlier ones. Requests pass through Dispatcher
 * tickets that are either fulfilled after a delay or left to a deadline. The provider owns State;
 * ads, banners and pending completions refer to it weakly and check that it still exists. A shown
 * full-screen ad puts itself in State::showing, which UpdateScreen watches for closing and
 * DrawScreen paints.
 */
#include "engine/services/SimulatedAds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Draw.h"
#include "engine/render/Font.h"
#include "engine/services/Dispatcher.h"
#include "engine/services/ServiceFile.h"

namespace Engine::Services {

namespace {
// What the provider does goes to the log file, so a demonstration can be followed there.
void Note(const std::string& m) {
    if (Log::Enabled())
        Log::Info("simulated ads: " + m);
    else
        Log::FileOnly("info", "simulated ads: " + m);
}

// Parse pairs entry i with AdsFaults::format[i], and the rest of the code indexes that array by
// AdFormat's value, so this order has to follow the enum.
const char* const kFormatKeys[] = {"banner", "interstitial", "rewarded", "app_open"};

// Declared ahead because State holds pointers to both classes, while their own bodies need State
// to be complete.
class SimBanner;
class SimFullScreen;
}  // namespace

// What the provider shares with its ads and callbacks. SimulatedAds holds the lasting strong
// reference; everything else locks a weak one for the length of a call.
struct SimulatedAds::State {
    AdsFaults faults;
    std::string faultFile;
    double autoClose = 0;
    // Stays false until the consent form step has completed with an outcome that permits ads.
    bool allowed = false;
    // Requests so far, indexed by AdFormat. Failed ones count too, since Fails compares these
    // numbers with the configured failures.
    std::array<int, 4> loads{}, shows{};
    // Weak, so a banner goes away when the game releases it; visible skips the expired entries.
    std::vector<std::weak_ptr<SimBanner>> banners;
    // Set exactly while an ad covers the screen. The strong reference keeps that ad alive if the
    // game drops it, and a non-null value makes another ad's Show fail.
    std::shared_ptr<SimFullScreen> showing;
    // Dispatcher time at which the current ad appeared; it means something only while showing is
    // set.
    double shownAt = 0;

    // A fault file's 0 is a real setting and not a fallback: with closeAfter 0 and autoClose 5
    // this gives 0, and UpdateScreen then leaves closing to the player.
    double CloseAfter() const { return faults.closeAfter >= 0 ? faults.closeAfter : autoClose; }
};

namespace {
using State = SimulatedAds::State;

// A completion due after `delay`, fulfilled from the worker thread; `hang` leaves it to
// its deadline.
void Schedule(double delay, Completion completion, Completion onTimeout, bool hang = false) {
    double now = Dispatcher::Now();
    auto& d = Dispatcher::Get();
    // Both times count from now: a delay of 0.5 is due at now + 0.5 with its deadline at now + 30.
    // Delays from a fault file stop at kMaxDelay, 20, so they come due before the deadline.
    uint64_t ticket = d.Request(now + delay, now + kLoadTimeout, std::move(onTimeout));
    // The lambda is mutable so that it can move the captured completion on into Fulfil.
    d.RunOnWorker([ticket, hang, c = std::move(completion)]() mutable {
        if (hang)
            Dispatcher::Get().Abandon(ticket);
        else
            Dispatcher::Get().Fulfil(ticket, std::move(c));
    });
}

// Whether this load (or show) of `format` is one the faults fail; counts it.
bool Fails(std::array<int, 4>& counts, AdFormat format, int failures) {
    // Compares the count before raising it: with failures = 2 the requests that find 0 and 1 fail
    // and the one that finds 2 succeeds. The count rises even when no failures are configured,
    // because loadsAsked and showsAsked report it.
    return counts[static_cast<int>(format)]++ < failures;
}

// A banner that can be loaded again and again until Destroy. It must be owned by a shared_ptr, as
// CreateBanner arranges, because Load takes a weak reference to itself.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<State> s, std::string unit, BannerSize size)
        : state_(std::move(s)), unit_(std::move(unit)), size_(size) {}
    void Load() override {
        auto s = state_.lock();
        // With the provider gone or the banner destroyed the request is dropped silently; neither
        // callback runs.
        if (!s || destroyed_) return;
        const AdFaults& f = s->faults.format[0];
        // Decided when the load is asked for and not when it completes, so the first N requests
        // fail whatever order they finish in.
        bool fail = Fails(s->loads, AdFormat::Banner, f.loadFailures);
        Note("banner load requested");
        // A newer Load outdates the pending one: if a second call makes this 2, the completion
        // carrying 1 returns without touching the banner or calling back.
        uint64_t gen = ++generation_;
        // Weak, so a pending load does not keep alive a banner the game has released.
        std::weak_ptr<SimBanner> self = weak_from_this();
        // Shared by the completion and the timeout; an empty error means success.
        auto finish = [self, gen](const std::string& error) {
            auto b = self.lock();
            if (!b || b->destroyed_ || b->generation_ != gen) return;
            if (!error.empty()) {
                Note("banner load failed: " + error);
                if (b->onLoadFailed) b->onLoadFailed(error);
                // Leaves before response_ and shown_ change, so a failed reload keeps the ad that
                // was already there.
                return;
            }
            // A non-empty response also marks that an ad has been loaded; Show relies on it.
            b->response_ = "simulated banner ad of unit " + b->unit_;
            // A successful load puts the banner on screen without a call to Show.
            b->shown_ = true;
            Note("banner loaded");
            if (b->onLoaded) b->onLoaded();
        };
        Schedule(
            f.delay, [finish, fail] { finish(fail ? "simulated banner load failure" : ""); },
            [finish] { finish("the banner load timed out"); }, f.neverCompletes);
    }
    void Show() override {
        // Does nothing before the first successful load, when there is no ad to put up.
        if (!destroyed_ && !response_.empty()) shown_ = true;
    }
    void Destroy() override {
        destroyed_ = true;
        shown_ = false;
    }
    bool IsDestroyed() const override { return destroyed_; }
    std::string ResponseInfo() const override { return response_; }
    bool visible() const { return shown_ && !destroyed_; }
    BannerSize size() const { return size_; }

private:
    std::weak_ptr<State> state_;
    std::string unit_, response_;
    BannerSize size_;
    bool destroyed_ = false, shown_ = false;
    uint64_t generation_ = 0;
};

// An ad good for one showing. Show registers it as the one on screen, CloseFullScreen takes it off
// again, and Closed delivers the events. It must be owned by a shared_ptr, since it hands out
// references to itself.
class SimFullScreen : public FullScreenAd, public std::enable_shared_from_this<SimFullScreen> {
public:
    SimFullScreen(std::weak_ptr<State> s, AdFormat format, std::string unit)
        : state_(std::move(s)), format_(format), unit_(std::move(unit)) {}
    AdFormat format() const override { return format_; }
    bool CanShow() const override { return !destroyed_ && !used_; }
    void Show(std::function<void(const Reward&)> onReward) override {
        auto s = state_.lock();
        std::string name = AdFormatName(format_);
        // A refusal here neither uses up the ad nor counts as a show, so one refused because
        // another ad was up can still be shown later.
        if (!s || !CanShow() || s->showing) {
            Fail(name + " ad cannot be shown now");
            return;
        }
        // Set before the simulated failure is decided, so a show that fails that way also spends
        // the ad and the game has to load another.
        used_ = true;
        if (Fails(s->shows, format_, s->faults.format[static_cast<int>(format_)].showFailures)) {
            Fail("simulated " + name + " show failure");
            return;
        }
        Note(name + " shown");
        // Kept until Closed, which pays the reward; showing the ad pays nothing yet.
        reward_ = std::move(onReward);
        s->showing = shared_from_this();
        s->shownAt = Dispatcher::Now();
    }
    void Destroy() override { destroyed_ = true; }
    std::string ResponseInfo() const override {
        return "simulated " + std::string(AdFormatName(format_)) + " ad of unit " + unit_;
    }
    // The player closed it: the reward first, then the closed event.
    void Closed() {
        Note(std::string(AdFormatName(format_)) + " closed");
        // The events reach their listeners even when the game let go of the ad.
        Schedule(0,
                 [ad = shared_from_this()] {
                     // The format is not checked: whichever ad was shown with a reward callback
                     // pays the same 10 coins.
                     if (ad->reward_) ad->reward_({"coins", 10});
                     if (ad->onClosed) ad->onClosed();
                 },
                 {});
    }

private:
    // Reports through the dispatcher after 0.05 seconds instead of from inside Show.
    // onFailedToShow is looked up on delivery, so a listener set just after Show returns is still
    // heard, and the captured reference keeps the ad alive until then.
    void Fail(const std::string& error) {
        Note(error);
        Schedule(0.05,
                 [ad = shared_from_this(), error] {
                     if (ad->onFailedToShow) ad->onFailedToShow(error);
                 },
                 {});
    }
    std::weak_ptr<State> state_;
    AdFormat format_;
    std::string unit_;
    bool destroyed_ = false, used_ = false;
    std::function<void(const Reward&)> reward_;
};

// ---- fault file ----

template <class T>
bool Read(const nlohmann::json& obj, const char* key, T* out, double lo, double hi,
          const std::string& where, std::vector<std::string>* problems) {
    auto it = obj.find(key);
    // A missing key is no problem: *out keeps its value and false tells the caller that nothing
    // was set.
    if (it == obj.end()) return false;
    bool ok = false;
    // A bool ignores lo and hi, which is why never_completes is read with 0 and 0.
    if constexpr (std::is_same_v<T, bool>) {
        ok = it->is_boolean();
        if (ok) *out = it->template get<bool>();
    } else {
        // The type test has to come first, because get<double> throws on a value that is not a
        // number. Both ends of the range are allowed.
        ok = it->is_number() && std::isfinite(it->template get<double>()) &&
             it->template get<double>() >= lo && it->template get<double>() <= hi;
        // Whole numbers must be written as such: for load_failures 2 is accepted, but 2.0 is
        // stored as a float and refused.
        if (ok && std::is_integral_v<T>) ok = it->is_number_integer();
        // The range test has already bounded the value, so the cast to int cannot overflow with
        // the limits Parse passes.
        if (ok) *out = static_cast<T>(it->template get<double>());
    }
    if (!ok)
        problems->push_back(where + ": \"" + key + "\" is not " +
                            (std::is_same_v<T, bool> ? std::string("true or false")
                                                     : "a number from " + std::to_string(lo) +
                                                           " to " + std::to_string(hi)) +
                            "; its default holds");
    return ok;
}

// Parse's problem text spells out these names by hand, so a change here needs the same change
// there.
const std::pair<const char*, ConsentOutcome> kConsent[] = {
    {"granted", ConsentOutcome::Granted},
    {"not_required", ConsentOutcome::NotRequired},
    {"refused", ConsentOutcome::Refused},
    {"request_error", ConsentOutcome::RequestError},
    {"form_error", ConsentOutcome::FormError}};

// A consent form the player answers, as the consent SDK shows one.
constexpr double kConsentDelay = 0.2;
}  // namespace

// Bad values are reported one by one and the rest of the file still applies; only text that is not
// a JSON object is given up as a whole.
AdsFaults AdsFaults::Parse(const std::string& text, const std::string& name,
                           std::vector<std::string>* problems) {
    AdsFaults f;
    // The false turns exceptions off: malformed text comes back as a discarded value, tested
    // below.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        problems->push_back(name + ": not a JSON object; no faults are injected");
        return f;
    }
    if (auto it = j.find("consent"); it != j.end()) {
        // A consent value that is not a string matches no name either, so it gets the same report
        // as an unknown word.
        bool known = false;
        for (auto& [key, outcome] : kConsent)
            if (it->is_string() && it->get<std::string>() == key) {
                f.consent = outcome;
                known = true;
            }
        if (!known)
            problems->push_back(name +
                                ": \"consent\" is not one of granted, not_required, refused, "
                                "request_error, form_error; consent is granted");
    }
    double delay = 0.5;
    // Read into a local because it applies to all four formats. If the key is missing or bad, each
    // format keeps its own default.
    bool commonDelay = Read(j, "delay", &delay, 0, kMaxDelay, name, problems);
    // The file cannot give a negative number, so -1 remains the sign that nothing was set.
    Read(j, "close_after", &f.closeAfter, 0, 3600, name, problems);
    for (int i = 0; i < 4; ++i) {
        AdFaults& a = f.format[static_cast<size_t>(i)];
        // Comes before the section is looked up, so formats without a section get the common
        // delay, and a section's own delay overrides it. With "delay": 2 and a banner delay of
        // 0.1, banners take 0.1 seconds and the other formats 2.
        if (commonDelay) a.delay = delay;
        auto it = j.find(kFormatKeys[i]);
        if (it == j.end()) continue;
        std::string where = name + ": " + kFormatKeys[i];
        if (!it->is_object()) {
            problems->push_back(where + " is not an object; no faults for it");
            continue;
        }
        Read(*it, "load_failures", &a.loadFailures, 0, 1000000, where, problems);
        Read(*it, "show_failures", &a.showFailures, 0, 1000000, where, problems);
        Read(*it, "never_completes", &a.neverCompletes, 0, 0, where, problems);
        Read(*it, "delay", &a.delay, 0, kMaxDelay, where, problems);
    }
    return f;
}

SimulatedAds::SimulatedAds(std::string faultFile, double autoCloseSeconds)
    : state_(std::make_shared<State>()) {
    state_->faultFile = std::move(faultFile);
    state_->autoClose = autoCloseSeconds;
}

SimulatedAds::SimulatedAds(AdsFaults faults, double autoCloseSeconds)
    : state_(std::make_shared<State>()) {
    state_->faults = faults;
    state_->autoClose = autoCloseSeconds;
}

// Drops the lasting reference to the state; completions that lock it find it gone and return
// without calling back.
SimulatedAds::~SimulatedAds() = default;

const AdsFaults& SimulatedAds::faults() const { return state_->faults; }
int SimulatedAds::loadsAsked(AdFormat f) const { return state_->loads[static_cast<size_t>(f)]; }
int SimulatedAds::showsAsked(AdFormat f) const { return state_->shows[static_cast<size_t>(f)]; }

// Does by hand what Schedule does, because the answer is not known until the worker has read the
// file and has to travel inside the completion.
void SimulatedAds::RequestConsentInfoUpdate(const ConsentRequest&,
                                            std::function<void(const std::string&)> done) {
    std::weak_ptr<State> weak = state_;
    double now = Dispatcher::Now();
    auto& d = Dispatcher::Get();
    uint64_t ticket = d.Request(now + kConsentDelay, now + kLoadTimeout, [done] {
        if (done) done("the consent information request timed out");
    });
    // The fault file is read on the worker, as a network answer would be.
    d.RunOnWorker([ticket, weak, done, file = state_->faultFile] {
        std::vector<std::string> problems;
        std::optional<AdsFaults> read;
        if (auto text = ReadServiceFile(file, &problems))
            read = AdsFaults::Parse(*text, file, &problems);
        Dispatcher::Get().Fulfil(ticket, [weak, done, read, problems] {
            auto s = weak.lock();
            if (!s) return;
            for (auto& p : problems) Log::Warning(p);
            // Replaces the whole set, while the load and show counts carry on. Asking again with
            // load_failures 2 therefore fails nothing more for a format that has already counted
            // two loads.
            if (read) s->faults = *read;
            // Looked at after the new faults are in place, so a request_error in the file already
            // affects the request that read it.
            bool error = s->faults.consent == ConsentOutcome::RequestError;
            if (done) done(error ? "simulated consent information request error" : "");
        });
    });
}

void SimulatedAds::LoadAndShowConsentFormIfRequired(std::function<void(const std::string&)> done) {
    std::weak_ptr<State> weak = state_;
    Schedule(
        kConsentDelay,
        [weak, done] {
            auto s = weak.lock();
            if (!s) return;
            ConsentOutcome c = s->faults.consent;
            // Worked out afresh each time the form completes. Refused, RequestError and FormError
            // all leave ads disallowed.
            s->allowed = c == ConsentOutcome::Granted || c == ConsentOutcome::NotRequired;
            Note(std::string("consent ") + (s->allowed ? "allows ads" : "does not allow ads"));
            // A refusal is not an error: done gets an empty string, and the caller has to ask
            // CanRequestAds for the outcome.
            if (done) done(c == ConsentOutcome::FormError ? "simulated consent form error" : "");
        },
        [done] {
            if (done) done("the consent form timed out");
        });
}

// Only reports the flag. Load and CreateBanner do not consult it, so asking first is up to the
// caller.
bool SimulatedAds::CanRequestAds() const { return state_->allowed; }

void SimulatedAds::Initialize(std::function<void()> done) {
    Note("initialising");
    Schedule(0.1, std::move(done), {});
}

std::shared_ptr<BannerView> SimulatedAds::CreateBanner(const std::string& unitId, BannerSize size) {
    auto b = std::make_shared<SimBanner>(state_, unitId, size);
    auto& list = state_->banners;
    // Clears out banners the game has released, so the list does not grow with every banner ever
    // created.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }),
               list.end());
    list.push_back(b);
    return b;
}

void SimulatedAds::Load(AdFormat format, const std::string& unitId, AdLoadCallback done) {
    const AdFaults& f = state_->faults.format[static_cast<size_t>(format)];
    // As with banners, success or failure is settled at the request, which keeps the first N
    // requests the failing ones.
    bool fail = Fails(state_->loads, format, f.loadFailures);
    std::string name = AdFormatName(format);
    Note(name + " load requested");
    std::weak_ptr<State> weak = state_;
    Schedule(
        f.delay,
        [weak, done, fail, format, unitId, name] {
            auto s = weak.lock();
            // Without a callback there would be nobody to own the ad, so none is made.
            if (!s || !done) return;
            if (fail) {
                Note(name + " load failed");
                done(nullptr, "simulated " + name + " load failure");
                return;
            }
            Note(name + " loaded");
            // The callback receives the only reference; an ad it does not keep is gone when it
            // returns.
            done(std::make_shared<SimFullScreen>(weak, format, unitId), "");
        },
        [weak, done, name] {
            // Takes the lock only to see whether the provider still exists; a timeout after its
            // end is not reported.
            if (weak.lock() && done) done(nullptr, "the " + name + " load timed out");
        },
        f.neverCompletes);
}

SimulatedAds::Visible SimulatedAds::visible() const {
    Visible v;
    // The list is in creation order, so with several visible banners the latest one decides the
    // size.
    for (auto& w : state_->banners)
        if (auto b = w.lock(); b && b->visible()) {
            v.banner = true;
            v.bannerSize = b->size();
        }
    if (state_->showing) {
        v.fullScreen = true;
        v.fullScreenFormat = state_->showing->format();
    }
    return v;
}

void SimulatedAds::CloseFullScreen() {
    if (!state_->showing) return;
    // The slot is emptied before Closed runs, so a listener that shows the next ad finds it free;
    // the local reference keeps this ad alive meanwhile.
    auto ad = std::move(state_->showing);
    state_->showing.reset();
    ad->Closed();
}

// ---- on screen ----

namespace {
struct Layout {
    float dp;  // a phone's density-independent pixel on this screen
    Rect closeButton;
};
// Used by both UpdateScreen and DrawScreen, so the area that reacts to a press is the button as
// drawn.
Layout ScreenLayout() {
    Vec2 size = Draw::ScreenSize();
    Layout l;
    // Treats the screen as 400 units high, with at least one pixel to a unit. At 1920x1080 dp is
    // 2.7, and the button is 108 pixels square with its left edge at 1920 - 108 - 32.4 = 1779.6.
    l.dp = std::max(1.f, size.y / 400.f);
    float b = 40 * l.dp;
    l.closeButton = Rect{size.x - b - 12 * l.dp, 12 * l.dp, b, b};
    return l;
}
void Fill(const Rect& r, Color c) {
    Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    Draw::SubmitQuad(DrawKey{1000, 0, 0}, Draw::WhiteTexture(), corners, Rect{0, 0, 1, 1}, c);
}
void Label(const std::string& text, Vec2 centre, float px, Color c) {
    // Loaded once, at the first label. If that fails it is not tried again, and the boxes are
    // drawn without text.
    static auto font = Font::Load("Fonts/LeagueSpartan-Bold");
    if (!font) return;
    Vec2 m = font->Measure(text, px);
    font->DrawText(text, {centre.x - m.x / 2, centre.y - m.y / 2}, px, c, DrawKey{1000, 0, 1});
}
}  // namespace

void SimulatedAds::UpdateScreen() {
    auto& s = *state_;
    // Leaves before ConsumeFrame, so input reaches the game untouched while no full-screen ad is
    // up.
    if (!s.showing) return;
    double closeAfter = s.CloseAfter();
    bool timeUp = closeAfter > 0 && Dispatcher::Now() - s.shownAt >= closeAfter;
    // The press and the key have to be read before ConsumeFrame takes this frame's input away.
    bool pressed = Input::GetMouseButtonDown(0) &&
                   ScreenLayout().closeButton.Contains(Input::pointerPosition());
    bool escape = Input::GetKeyDown(Input::Key::Escape);
    // The game under the ad sees none of what the player does to it.
    Input::ConsumeFrame();
    if (timeUp || pressed || escape) CloseFullScreen();
}

void SimulatedAds::DrawScreen() {
    if (!Draw::Enabled()) return;
    Visible v = visible();
    Vec2 size = Draw::ScreenSize();
    Layout l = ScreenLayout();
    if (v.banner) {
        bool smart = v.bannerSize == BannerSize::Smart;
        // A standard banner is 320 units wide but no wider than the screen. At 1920x1080 that is
        // 864 by 135 pixels, with its corner at x 528, y 945.
        float w = smart ? size.x : std::min(size.x, 320 * l.dp), h = 50 * l.dp;
        Rect r{(size.x - w) / 2, size.y - h, w, h};
        Fill(r, {0.93f, 0.93f, 0.9f, 1});
        Fill({r.x, r.y, r.width, 2 * l.dp}, {0.95f, 0.7f, 0.1f, 1});
        // The text sits one unit below the banner's middle, which centres it in the area under the
        // 2-unit stripe.
        Label(smart ? "Simulated ad - smart banner" : "Simulated ad - banner 320x50",
              {r.x + r.width / 2, r.y + h / 2 + l.dp}, 16 * l.dp, {0.15f, 0.15f, 0.2f, 1});
    }
    if (v.fullScreen) {
        Fill({0, 0, size.x, size.y}, {0.05f, 0.05f, 0.1f, 0.94f});
        std::string title = std::string("Simulated ") + AdFormatName(v.fullScreenFormat) + " ad";
        Label(title, {size.x / 2, size.y * 0.42f}, 30 * l.dp, {1, 1, 1, 1});
        Label("Close it with the button, Escape or the controller's start button",
              {size.x / 2, size.y * 0.55f}, 12 * l.dp, {0.75f, 0.75f, 0.85f, 1});
        Fill(l.closeButton, {0.9f, 0.9f, 0.9f, 1});
        Label(
            "X",
            {l.closeButton.x + l.closeButton.width / 2, l.closeButton.y + l.closeButton.height / 2},
            24 * l.dp, {0.1f, 0.1f, 0.15f, 1});
    }
}

}  // namespace Engine::Services
