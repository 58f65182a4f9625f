// Every test course completes with its replay on the first attempt, at a slow, a normal
// and a fast frame rate.
#include "PlayHarness.h"

namespace {

class CourseTest : public Play::PlayTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CourseTest, ItsReplayCompletesItAtEveryFrameRate) {
    const std::string name = GetParam();
    // Checked before any run, so a course the build left out stops here with its name instead of
    // failing at three frame rates.
    ASSERT_TRUE(std::filesystem::exists(Play::CourseData(name) / "Maps" / "Map_1.json"))
        << name << ": the build made no data folder";
    ASSERT_TRUE(std::filesystem::exists(Play::CourseReplay(name))) << name << ": no replay";
    // About 30, 60 and 144 frames a second; the checks inside don't leave the loop, so one pass
    // reports each rate that fails.
    for (const char* dt : {"0.0333333333", "0.0166666667", "0.0069444444"}) {
        auto r = Game({"--data", Play::CourseData(name).string(), "--level", "1", "--input",
                       Play::CourseReplay(name).string(), "--frame-dt", dt, "--quit-on-end",
                       "--seconds", "180"},
                      true);
        EXPECT_EQ(r.exitCode, 0) << name << " at " << dt << ": "
                                 << Play::ReadAll(dir / "stderr.txt");
        EXPECT_EQ(r.Field("completed"), "true") << name << " at " << dt << ": " << r.summary;
        EXPECT_EQ(r.Field("deaths"), "0") << name << " at " << dt << ": " << r.summary;
    }
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseTest, ::testing::ValuesIn(Play::CourseNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so a course a-b is listed as a_b; the results must stay
                             // unique.
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
