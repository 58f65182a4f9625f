/*
 * Checks how structs that list their fields with BR_FIELDS turn into JSON text and back. Fields
 * are written in the listed order, and reading fills an existing object, so absent keys leave its
 * values as they were. A failed read reports the name given for the text and the place of the
 * offending value. Outer holds a list of Inner, which lets the tests follow paths through arrays
 * into nested records.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"

using namespace Engine;

namespace {
// The gap before 4 separates value from position: Wave has to be written as 4, not as 2.
enum class Mode { Cube = 0, Ship = 1, Wave = 4 };
struct Inner {
    int count = 3;
    Color tint{1, 0, 0, 1};
    BR_FIELDS(count, tint)
};
struct Outer {
    std::string title = "none";
    Mode mode = Mode::Cube;
    float speed = 10.4f;
    bool locked = true;
    Vec2 at{1, 2};
    std::vector<Inner> items;
    std::vector<int> numbers;
    BR_FIELDS(title, mode, speed, locked, at, items, numbers)
};
}  // namespace

TEST(RecordTest, RoundTripKeepsEveryFieldInDeclarationOrder) {
    Outer o;
    o.title = "First \"Pulse\"";
    o.mode = Mode::Wave;
    // The second item keeps its defaults, so the list also covers a record that nothing was set
    // in.
    o.items = {{5, {0, 1, 0, 1}}, {}};
    o.numbers = {1, 2, 3};
    std::string text = Json::ToJson(o);
    // Position 1 is right behind the opening brace, so the title comes first.
    EXPECT_EQ(text.find("\"title\""), 1u);
    // If the mode were missing, find would return npos, the largest value, and the comparison
    // would fail too.
    EXPECT_LT(text.find("\"mode\":4"), text.find("\"speed\""));
    Outer back;
    ASSERT_TRUE(Json::FromJson(text, back));
    EXPECT_EQ(back.title, o.title);
    EXPECT_EQ(back.mode, Mode::Wave);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].count, 5);
    EXPECT_EQ(back.items[0].tint, (Color{0, 1, 0, 1}));
    EXPECT_EQ(back.numbers, (std::vector<int>{1, 2, 3}));
}

TEST(RecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Outer o;
    ASSERT_TRUE(Json::FromJson(R"({"speed": 12.96, "extra": {"a": 1}, "at": [3, 4]})", o));
    EXPECT_FLOAT_EQ(o.speed, 12.96f);
    EXPECT_EQ(o.title, "none");
    EXPECT_TRUE(o.locked);
    EXPECT_EQ(o.at, (Vec2{3, 4}));
}

TEST(RecordTest, BadTextIsReportedWithItsPlace) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "cfg: invalid JSON"},
        {"{\n  \"speed\": ,\n}", "cfg: invalid JSON at line 2, column 12"},
        {"[1,2]", "cfg: expected a JSON object"},
        {R"({"speed":"fast"})", "cfg: /speed: expected a number"},
        {R"({"items":[{"count":"x"}]})", "cfg: /items/0/count: expected a whole number"},
        {R"({"items":{"count":1}})", "cfg: /items: expected an array"},
        {R"({"items":[{"tint":"#12"}]})", "cfg: /items/0/tint: expected a colour"},
    };
    for (auto& c : cases) {
        Outer o;
        std::string err;
        EXPECT_FALSE(Json::FromJson(c.text, o, &err, "cfg")) << c.text;
        // Searching backwards from position 0 can only match at the start, so the message must
        // begin with the expected text and may go on after it.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << c.text << " -> " << err;
    }
}

TEST(RecordTest, ColoursReadFromEveryForm) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The last hex pair is alpha: 80 is 128, hence 128 / 255. An array of three numbers ends with
    // an alpha of 1.
    const Case cases[] = {
        {R"({"items":[{"tint":"#FF000080"}]})", {1, 0, 0, 128 / 255.0f}},
        {R"({"items":[{"tint":[0, 0.5, 1]}]})", {0, 0.5f, 1, 1}},
        {R"({"items":[{"tint":{"r":0.25,"g":0,"b":0,"a":0.5}}]})", {0.25f, 0, 0, 0.5f}},
    };
    for (auto& c : cases) {
        Outer o;
        ASSERT_TRUE(Json::FromJson(c.text, o)) << c.text;
        EXPECT_EQ(o.items[0].tint, c.expected) << c.text;
    }
}

TEST(RecordTest, WrittenTextAlwaysReadsBack) {
    Outer o;
    o.title = std::string("quote \" slash \\ tab \t nl \n ctrl \x01 bad \xff\xfe ok \xc3\xa9");
    o.speed = 0.1f;
    o.at = {1e-7f, -3.5e8f};
    std::string text = Json::ToJson(o);
    Outer back;
    ASSERT_TRUE(Json::FromJson(text, back)) << text;
    // The bytes ff and fe are not valid UTF-8, and each comes back as U+FFFD, the bytes ef bf bd.
    // The valid pair c3 a9 is kept.
    EXPECT_EQ(back.title,
              "quote \" slash \\ tab \t nl \n ctrl \x01 bad \xef\xbf\xbd\xef\xbf\xbd ok \xc3\xa9");
    EXPECT_EQ(back.speed, 0.1f);  // shortest text that reads back as the same float
    EXPECT_EQ(back.at, o.at);
}
