/*
 * Checks that timed down and up events are read from script text and played back in order. Fixed
 * scripts cover the accepted form and the error texts, and thousands of mutated ones check that
 * each result is either a sound event list or an error naming a line.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "app/InputScript.h"
#include "tests/fixtures/Mutate.h"

using App::InputEvent;

TEST(InputScriptTest, ParsesEventsAndComments) {
    std::vector<InputEvent> ev;
    std::string err;
    ASSERT_TRUE(App::ParseInputScript("# replay\n0.5 down\n\n0.55 up  # short tap\n0.55 down\n",
                                      "r.txt", ev, &err))
        << err;
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_DOUBLE_EQ(ev[1].time, 0.55);
    EXPECT_FALSE(ev[1].down);
    App::InputPlayer player(ev);
    std::vector<bool> seen;
    std::vector<double> times;
    // Only the event at 0.5 is due by 0.52. The next call reaches 0.55 inclusive and hands out
    // both events of that time in script order.
    player.Advance(0.52, [&](const InputEvent& e) { seen.push_back(e.down); });
    player.Advance(0.55, [&](const InputEvent& e) {
        seen.push_back(e.down);
        times.push_back(e.time);
    });
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(times, (std::vector<double>{0.55, 0.55}));  // each keeps its own time
    EXPECT_TRUE(player.finished());
}

TEST(InputScriptTest, RejectsBadLinesWithTheirNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"1 down\n0.5 up\n", "r.txt:2: times must not go back"},
        {"1 jump\n", "r.txt:1: expected down or up"},
        {"x down\n", "r.txt:1: bad time"},
        {"-1 down\n", "r.txt:1: bad time"},
        {"1\n", "r.txt:1: expected"},
        {"1 down now\n", "r.txt:1: expected"},
    };
    for (auto& c : cases) {
        std::vector<InputEvent> ev;
        std::string err;
        EXPECT_FALSE(App::ParseInputScript(c.text, "r.txt", ev, &err)) << c.text;
        // rfind from position 0 is a prefix test, so an expected text may stop early, as "r.txt:1:
        // expected" does.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << err;
        EXPECT_TRUE(ev.empty());
    }
}

TEST(InputScriptTest, MutatedScriptsParseOrReportTheLine) {
    const std::string base = "# replay\n0.5 down\n\n0.55 up  # short tap\n1.25 down\n2e0 up\n";
    Fixture::Mutator mutate("0123456789.-+eE \t\n#downupxinfa");
    int parsed = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<InputEvent> ev;
        std::string err;
        if (App::ParseInputScript(mutate(base), "r.txt", ev, &err)) {
            ++parsed;
            for (size_t k = 0; k < ev.size(); ++k) {
                EXPECT_TRUE(std::isfinite(ev[k].time) && ev[k].time >= 0);
                if (k > 0) {
                    EXPECT_GE(ev[k].time, ev[k - 1].time);
                }
            }
        } else {
            EXPECT_TRUE(ev.empty());
            EXPECT_EQ(err.rfind("r.txt:", 0), 0u) << err;
            // The prefix "r.txt:" is six characters long, so index 6 is the first digit of the
            // line number.
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(err[6]))) << err;
        }
    }
    // Without this, a run that rejected every script would pass with the checks on times never
    // reached.
    EXPECT_GT(parsed, 0);
}
