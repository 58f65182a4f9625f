/*
 * Runs the services manager on local app services whose remote configuration is a file written by
 * the test, and checks what the manager makes of it: typed values with defaults, delivery of
 * messages, the notification permission and the callbacks for the banner kind. A test puts the
 * providers in place, adds the component and then runs world frames, because the values are there
 * only after frames have passed. The set-up of the manager keeps state that outlives its object,
 * so tests that loop over cases call TearDown and SetUp themselves to make the next manager read
 * again.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tests/fixtures/Mutate.h"
#include "tests/game/services/ServicesFixture.h"

namespace {

// The ads manager is not created here, so `admob` stays null in these tests.
class Remote : public Fixture::Services {
protected:
    // The services manager alone, with `remote` as the service's file ("" for none).
    void Start(const std::string& remote) {
        // The providers have to be in place before the component exists, since its start-up uses
        // whatever is installed at that moment.
        UseProviders({}, remote);
        auto& w = Engine::World::Get();
        firebase = w.CreateObject("FireBaseManager")->AddComponent<FireBaseManager>();
        // Twenty frames of 0.05 s, enough for the manager to start and finish its read, so tests
        // can look at the values straight after Start.
        Run(1);
    }
};

// Filled by position in the case tables, so the order of the members matters: {"", 0, 5, 3, 3, 1,
// ""} is no banner kind, open count 0, rate 5, first-open rate 3, 3 deaths in the first game, 1
// death later, no id.
struct Values {
    std::string bannerType;
    int countOpen, rate, rateFirst, dieFirst, die;
    std::string interId;
};

// A count may come as a number or as digits in a text: "6" gives 6. A value that cannot be used
// falls back to its own default without spoiling the others: 2.5, true and [1] are not counts, and
// -4 and 1001 are out of range. Zero is a valid count and is kept, as "all given" shows with a
// death count of 0 where the default is 1. The banner kind goes the other way and accepts the
// number 12 as the text "12".
TEST_F(Remote, ValuesAreTypedDefaultedAndRangeChecked) {
    struct Case {
        const char* name;
        std::string file;  // "" = no file, no network
        Values want;
    } cases[] = {
        {"no network", "", {"", 0, 5, 3, 3, 1, ""}},
        {"all given",
         R"({"remote": {"banner_type_key": "SmartBanner", "count_open_game": 4,
             "count_open_sceen_show_popup_rate_key": 7,
             "count_open_sceen_show_popup_rate_first_open_key": 2,
             "count_die_show_inter_fisrt_game_key": 5, "count_die_show_inter_key": 0,
             "id_inter_android_key": "ca-app-pub-1234567890123456/1234567890"}})",
         {"SmartBanner", 4, 7, 2, 5, 0, "ca-app-pub-1234567890123456/1234567890"}},
        {"numbers as texts",
         R"({"remote": {"count_open_game": "6", "count_open_sceen_show_popup_rate_key": "9"}})",
         {"", 6, 9, 3, 3, 1, ""}},
        {"empty texts are absent",
         R"({"remote": {"banner_type_key": "", "count_open_game": "", "count_die_show_inter_key": ""}})",
         {"", 0, 5, 3, 3, 1, ""}},
        {"wrong types",
         R"({"remote": {"banner_type_key": 12, "count_open_game": "three",
             "count_open_sceen_show_popup_rate_key": 2.5, "count_die_show_inter_key": true,
             "count_open_sceen_show_popup_rate_first_open_key": [1],
             "id_inter_android_key": {"a": 1}}})",
         {"12", 0, 5, 3, 3, 1, ""}},
        {"out of range",
         R"({"remote": {"count_open_game": 99999999999, "count_die_show_inter_key": -4,
             "count_open_sceen_show_popup_rate_key": 1001,
             "count_open_sceen_show_popup_rate_first_open_key": 9223372036854775807}})",
         {"", 0, 5, 3, 3, 1, ""}},
        {"hostile texts",
         R"({"remote": {"banner_type_key": "Smart Banner<script>",
             "id_inter_android_key": "../../etc/passwd; rm -rf /",
             "id_banner_android_key": "http://example.invalid/x?y=1"}})",
         {"", 0, 5, 3, 3, 1, ""}},
        {"not JSON", "{\"remote\": {\"count_open_game\": 4", {"", 0, 5, 3, 3, 1, ""}},
        {"not an object", "[1, 2, 3]", {"", 0, 5, 3, 3, 1, ""}},
        {"fetch fails",
         R"({"fetch": "fail", "remote": {"count_open_game": 4}})",
         {"", 0, 5, 3, 3, 1, ""}},
        {"garbage of 10 MB", std::string(10u << 20, '\x9c'), {"", 0, 5, 3, 3, 1, ""}},
    };
    for (const auto& c : cases) {
        // The framework calls SetUp once for the whole test, so a row has to rebuild the world,
        // the providers and the manager's static state by itself. Without this the second row
        // would still see the values of the first.
        TearDown();
        SetUp();
        Start(c.file);
        SCOPED_TRACE(c.name);
        ASSERT_NE(FireBaseManager::instance, nullptr);
        EXPECT_EQ(firebase->GetBannerTypeKey(), c.want.bannerType);
        EXPECT_EQ(firebase->countOpen, c.want.countOpen);
        EXPECT_EQ(firebase->GetCountOpenSceenShowPopupRate(), c.want.rate);
        EXPECT_EQ(firebase->GetCountOpenSceenShowPopupRateFirst(), c.want.rateFirst);
        // The static accessors have to agree with the getters of the instance.
        EXPECT_EQ(FireBaseManager::RateInterval(), c.want.rate);
        EXPECT_EQ(FireBaseManager::RateFirstOpen(), c.want.rateFirst);
        EXPECT_EQ(firebase->countDieShowInterFirstGame, c.want.dieFirst);
        EXPECT_EQ(firebase->countDieShowInter, c.want.die);
        EXPECT_EQ(firebase->GetIdInterAndroid(), c.want.interId);
        // Expected true in all rows, including those where the file cannot be read.
        EXPECT_TRUE(firebase->isAppOpenAds);
    }
}

// Damages a good file in 40 ways. A damaged text may still be valid JSON, for instance with 4
// turned into 44, so the checks are for ranges and not for fixed values: counts stay within 0 to
// 1000 and the banner kind within 32 characters.
TEST_F(Remote, DamagedFilesNeverBreakTheDefaults) {
    const std::string good =
        R"({"remote": {"count_open_game": 4, "banner_type_key": "SmartBanner",
            "count_open_sceen_show_popup_rate_key": 7}, "messages": [{"from": "a"}]})";
    Fixture::Mutator mutate("{}[]\":,0123456789-eE.truefalsn \\");
    for (int i = 0; i < 40; ++i) {
        TearDown();
        SetUp();
        Start(mutate(good));
        SCOPED_TRACE(i);
        EXPECT_GE(firebase->countOpen, 0);
        EXPECT_LE(firebase->countOpen, 1000);
        EXPECT_GE(firebase->GetCountOpenSceenShowPopupRate(), 0);
        EXPECT_LE(firebase->GetCountOpenSceenShowPopupRate(), 1000);
        EXPECT_LE(firebase->GetBannerTypeKey().size(), 32u);
    }
}

// Unusable app services are a different case from a failed fetch. After a failed fetch the manager
// still writes its fallback values, so the open count becomes 0; here it writes nothing and the 3
// from the constructor stays.
TEST_F(Remote, UnusableAppServicesKeepTheConstructorDefaults) {
    for (bool none : {true, false}) {
        TearDown();
        SetUp();
        if (none) {
            Engine::Services::Reset();  // the "none" providers
        } else {
            // The file does hold an open count, but with its dependencies missing the service must
            // not get as far as reading it, so 9 must not show up below.
            UseProviders({}, R"({"dependencies": "missing", "remote": {"count_open_game": 9}})");
        }
        firebase = Engine::World::Get().CreateObject("F")->AddComponent<FireBaseManager>();
        Run(1);
        SCOPED_TRACE(none);
        EXPECT_FALSE(FireBaseManager::isFirebaseReady);
        EXPECT_FALSE(Engine::Services::App().AnalyticsCollectionEnabled());
        EXPECT_EQ(firebase->countOpen, 3);
        EXPECT_EQ(FireBaseManager::RateInterval(), 5);
        EXPECT_EQ(FireBaseManager::RateFirstOpen(), 3);
        // A receiver waits for a read that never comes.
        bool called = false;
        firebase->OnGetBannerTypeFetched([&](const std::string&) { called = true; });
        Run(1);
        EXPECT_FALSE(called);
    }
}

// An Android runtime of a given API level whose permission requests are counted.
class FakeAndroid : public Engine::Services::AndroidRuntime {
public:
    // An API level of 0 stands for a system that is not Android. The counter belongs to the test,
    // because the runtime itself is handed over to the services and the test keeps no pointer to
    // it.
    FakeAndroid(int api, bool granted, int* requests)
        : api_(api), granted_(granted), requests_(requests) {}
    bool IsAndroid() const override { return api_ > 0; }
    int ApiLevel() const override { return api_; }
    bool HasNotificationPermission() const override { return granted_; }
    void RequestNotificationPermission(int code) override {
        // The request code the manager has to pass. Another code fails the running test from
        // inside the manager's call.
        EXPECT_EQ(code, 123);
        ++*requests_;
    }

private:
    int api_;
    bool granted_;
    int* requests_;
};

// The rows sit on both sides of the limit: no Android at all, level 32 where nothing is asked,
// level 33 where one request is due, and level 34 with the permission already granted, which again
// asks nothing.
TEST_F(Remote, TheNotificationPermissionIsAskedForOnNewerAndroidOnly) {
    struct Case {
        int api;
        bool granted;
        int requests;
    } cases[] = {{0, false, 0}, {32, false, 0}, {33, false, 1}, {34, true, 0}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        int requests = 0;
        // Calls Use directly because UseProviders has no place for an Android runtime. The file
        // "{}" holds no remote values but still counts as working app services, which the
        // analytics check below confirms.
        Engine::Services::Use(
            nullptr, std::make_unique<Engine::Services::LocalAppServices>(RemoteFile("{}")),
            std::make_unique<FakeAndroid>(c.api, c.granted, &requests));
        firebase = Engine::World::Get().CreateObject("F")->AddComponent<FireBaseManager>();
        Run(1);
        EXPECT_TRUE(Engine::Services::App().AnalyticsCollectionEnabled());
        EXPECT_EQ(requests, c.requests) << "API " << c.api;
    }
}

// A receiver is called exactly once, whether it registers before or after the read. With no file
// it still gets a call, with an empty kind, so code waiting for the answer can go on.
TEST_F(Remote, TheBannerKindReachesEarlyAndLateReceivers) {
    struct Case {
        const char* file;
        const char* kind;
    } cases[] = {{"", ""}, {R"({"remote": {"banner_type_key": "SmartBanner"}})", "SmartBanner"}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        UseProviders({}, c.file);
        firebase = Engine::World::Get().CreateObject("F")->AddComponent<FireBaseManager>();
        std::vector<std::string> early, late;
        // Registered before the first frame, so the manager has to keep this receiver until its
        // read is done.
        firebase->OnGetBannerTypeFetched([&](const std::string& k) { early.push_back(k); });
        Run(1);
        // The read is over by now. No frame runs between this line and the checks, so the call has
        // to happen inside the registration.
        firebase->OnGetBannerTypeFetched([&](const std::string& k) { late.push_back(k); });
        EXPECT_EQ(early, std::vector<std::string>{c.kind}) << c.file;
        EXPECT_EQ(late, std::vector<std::string>{c.kind}) << c.file;
    }
}

TEST_F(Remote, MessagesArriveOnTheMainThreadAtTheirTimes) {
    Start(R"({"messages": [
        {"after": 2, "from": "news", "title": "New level", "body": "Zenith is out"},
        {"after": 4, "from": "plain"}]})");
    EXPECT_EQ(firebase->lastMessageText, "");
    auto main = std::this_thread::get_id();
    std::vector<std::thread::id> threads;
    std::vector<std::string> from;
    // Set after Start has used up one second and before the first message is due at 2 s.
    Engine::Services::App().SetMessagingHandlers(
        [&](const Engine::Services::Message& m) {
            threads.push_back(std::this_thread::get_id());
            from.push_back(m.from);
        },
        [](const std::string&) {});
    // Brings the time to 2.5 s, past the message at 2 and short of the one at 4. The next two
    // seconds end at 4.5 s and bring the second.
    Run(1.5);
    EXPECT_EQ(from, std::vector<std::string>{"news"});
    Run(2);
    EXPECT_EQ(from, (std::vector<std::string>{"news", "plain"}));
    ASSERT_EQ(threads.size(), 2u);
    for (auto id : threads) EXPECT_EQ(id, main);
}

// Title and body are joined by a line break, and a missing part is replaced by its own
// placeholder, Vietnamese for "no title" and "no content". A new message replaces the text of the
// previous one.
TEST_F(Remote, TheManagerComposesAMessageWithItsPlaceholders) {
    Start(R"({"messages": [{"after": 0.5, "from": "a", "title": "Hi", "body": "There"},
                           {"after": 1.5, "from": "b", "body": "No title"},
                           {"after": 2.5, "from": "c"}]})");
    // Start has taken 1 s, so the looks happen at 1.2, 2.2 and 3.2 s, one after each of the
    // messages at 0.5, 1.5 and 2.5 s.
    Run(0.2);
    EXPECT_EQ(firebase->lastMessageText, "Hi\nThere");
    Run(1);
    EXPECT_EQ(firebase->lastMessageText, "(Không có tiêu đề)\nNo title");
    Run(1);
    EXPECT_EQ(firebase->lastMessageText, "(Không có tiêu đề)\n(Không có nội dung)");
}

TEST_F(Remote, TheRemoteValuesAreReadOncePerProcess) {
    Start(R"({"remote": {"count_open_game": 4}})");
    EXPECT_EQ(firebase->countOpen, 4);
    // Destroying the object leaves the manager's static state as it is. ResetForTests is not
    // called in between, so the second manager finds the set-up already done and does not read the
    // 4 again.
    Engine::World::Get().DestroyImmediate(firebase->gameObject());
    firebase = Engine::World::Get().CreateObject("Again")->AddComponent<FireBaseManager>();
    Run(1);
    EXPECT_EQ(firebase->countOpen, 3);  // the constructor default: set-up runs once
}

}  // namespace
