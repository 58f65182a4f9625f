/*
 * Parses the JSON files that steer the simulated ads and the local app services, and checks that
 * bad content costs only the values it touches. Parse returns a usable result for the inputs tried
 * here and adds a message to the list of problems for what it rejects. The tests therefore compare
 * both the values and the number of problems, and clear the list before using it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/LocalAppServices.h"
#include "engine/services/SimulatedAds.h"

using namespace Engine::Services;

namespace {

TEST(AdsFaultFile, ReadsEveryFaultAndKeepsTheDefaultOfEachBadValue) {
    std::vector<std::string> problems;
    auto f = AdsFaults::Parse(
        R"({"consent": "form_error", "delay": 1.5, "close_after": 4,
            "interstitial": {"load_failures": 2, "show_failures": 1},
            "banner": {"never_completes": true, "delay": 0.25}})",
        "ads.json", &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(f.consent, ConsentOutcome::FormError);
    EXPECT_EQ(f.closeAfter, 4);
    // Index 1 is the interstitial and index 0 the banner.
    EXPECT_EQ(f.format[1].loadFailures, 2);
    EXPECT_EQ(f.format[1].showFailures, 1);
    // The delay at the top level applies to a format without its own; the banner's 0.25 overrides
    // it below.
    EXPECT_EQ(f.format[1].delay, 1.5);
    EXPECT_TRUE(f.format[0].neverCompletes);
    EXPECT_EQ(f.format[0].delay, 0.25);

    // Each text has a single fault, so it must give exactly one problem and leave the checked
    // fields at their defaults.
    struct Case {
        const char* name;
        std::string text;
    } bad[] = {
        {"not JSON", "{\"consent\": "},
        {"a list", "[1]"},
        {"unknown consent", R"({"consent": "maybe"})"},
        {"consent of another type", R"({"consent": 3})"},
        {"huge delay", R"({"delay": 1e300})"},
        {"negative failures", R"({"interstitial": {"load_failures": -1}})"},
        {"fractional failures", R"({"interstitial": {"show_failures": 1.5}})"},
        {"failures as text", R"({"rewarded": {"load_failures": "2"}})"},
        {"format not an object", R"({"app_open": true})"},
        {"flag as number", R"({"banner": {"never_completes": 1}})"},
        {"garbage", std::string(4096, '\x01')},
    };
    for (const auto& c : bad) {
        problems.clear();
        auto d = AdsFaults::Parse(c.text, "ads.json", &problems);
        EXPECT_EQ(problems.size(), 1u) << c.name;
        // EXPECT carries on after a failure, so an empty list must not be indexed.
        if (!problems.empty()) {
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the message begins with the file name.
            EXPECT_EQ(problems[0].rfind("ads.json", 0), 0u) << c.name;
        }
        EXPECT_EQ(d.consent, ConsentOutcome::Granted) << c.name;
        for (const auto& a : d.format) {
            EXPECT_EQ(a.loadFailures, 0) << c.name;
            EXPECT_EQ(a.showFailures, 0) << c.name;
            EXPECT_FALSE(a.neverCompletes) << c.name;
            // 0.5 is the default delay, which the rejected 1e300 must not replace.
            EXPECT_EQ(a.delay, 0.5) << c.name;
        }
    }
}

TEST(RemoteFileText, KeepsShortTextsWholeNumbersAndFlagsOnly) {
    std::vector<std::string> problems;
    // The number under "big" is 2^53 + 1, which a double can't hold, so it survives only if whole
    // numbers are kept as integers. The text under "long" is one character over the limit.
    auto f = RemoteFile::Parse(
        R"({"remote": {"text": "SmartBanner", "int": 7, "flag": true, "big": 9007199254740993,
                       "float": 1.5, "list": [1], "null": null, "long": ")" +
            std::string(kMaxRemoteText + 1, 'x') + R"("},
            "dependencies": "missing",
            "messages": [{"from": "a", "title": "t"}, 5, {"after": -3, "from": "b"}]})",
        "remote.json", &problems);
    EXPECT_EQ(
        f.remote,
        (std::map<std::string, std::string>{
            {"text", "SmartBanner"}, {"int", "7"}, {"flag", "true"}, {"big", "9007199254740993"}}));
    EXPECT_EQ(problems.size(), 5u);  // float, list, null, long, the message that is a number
    EXPECT_EQ(f.dependencies, DependencyStatus::UnavailableMissing);
    // The entry that is a number is dropped and the two objects around it keep their order.
    ASSERT_EQ(f.messages.size(), 2u);
    EXPECT_EQ(f.messages[0].message.notification->title, "t");
    EXPECT_FALSE(f.messages[0].message.notification->body);
    // This message has neither title nor body, so it carries no notification at all.
    EXPECT_FALSE(f.messages[1].message.notification);
    // The negative time becomes 0 without being counted among the five problems above.
    EXPECT_EQ(f.messages[1].after, 0);
    EXPECT_TRUE(f.fetchOk);

    problems.clear();
    auto broken = RemoteFile::Parse("{\"remote\": ", "remote.json", &problems);
    EXPECT_EQ(problems.size(), 1u);
    // Text that can't be parsed as JSON makes the fetch itself fail, whereas single bad entries
    // above left fetchOk true.
    EXPECT_FALSE(broken.fetchOk);
    EXPECT_TRUE(broken.remote.empty());
}

}  // namespace
