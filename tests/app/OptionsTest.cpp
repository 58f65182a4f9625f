/*
 * Checks how a list of command line words becomes an options value. One long valid line is read
 * back field by field, an empty line shows what stays unset, and a row of bad lines must each give
 * no result and an error text.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(OptionsTest, ParsesEveryKindOfValue) {
    std::string err;
    auto o =
        App::ParseOptions({"--headless", "--level", "3", "--practice", "--option", "Auto_Retry=off",
                           "--screenshot", "a@b.png@2.5", "--window", "800x600", "--frames", "10",
                           "--services", "simulated", "--trace-exact"},
                          &err);
    // The fields below are read through o, so the test has to stop here if parsing gave nothing.
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 1u);  // headless default
    EXPECT_EQ(o->level, 3);
    ASSERT_EQ(o->options.size(), 1u);
    EXPECT_EQ(o->options[0].first, "Auto_Retry");
    EXPECT_FALSE(o->options[0].second);
    ASSERT_EQ(o->screenshots.size(), 1u);
    EXPECT_EQ(o->screenshots[0].file, "a@b.png");
    EXPECT_DOUBLE_EQ(o->screenshots[0].seconds, 2.5);
    EXPECT_EQ(o->windowWidth, 800);
    EXPECT_EQ(*o->frames, 10);
    EXPECT_EQ(o->services, "simulated");
    EXPECT_TRUE(o->traceExact);
    EXPECT_FALSE(App::ParseOptions({}, &err)->services);  // the saved setting decides
    EXPECT_FALSE(App::ParseOptions({}, &err)->traceExact);
}

TEST(OptionsTest, RejectsBadArguments) {
    // Each inner list is a whole command line. Among them are an option with its value missing, a
    // level below 1, a window without a height and a screenshot without a time.
    for (auto args : std::vector<std::vector<std::string>>{{"--level", "0"},
                                                           {"--level"},
                                                           {"--frame-dt", "-1"},
                                                           {"--option", "Auto_Retry"},
                                                           {"--option", "Auto_Retry=maybe"},
                                                           {"--screenshot", "shot.png"},
                                                           {"--window", "12x"},
                                                           {"--vsync", "sometimes"},
                                                           {"--services", "all"},
                                                           {"--services"},
                                                           {"--bogus"}}) {
        std::string err;
        EXPECT_FALSE(App::ParseOptions(args, &err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
