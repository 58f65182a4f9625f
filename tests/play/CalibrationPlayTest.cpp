// The audio sync panel played through the command line's interface script: opened from
// the settings, tapped with Space a steady time after each click, saved.
#include <nlohmann/json.hpp>

#include "PlayHarness.h"

namespace {

using Play::PlayTest;
using Play::ReadAll;

TEST_F(PlayTest, TappingAlongTheClickTrackSavesTheMeasuredOffset) {
    // The panel opens at 2 s, the click track a frame or two later; twelve taps 150 ms
    // after the clicks at 100 bpm (the first beat left out), then Save.
    std::string script = "1.0 click qz_OptionBtn\n2.0 click calibrationBtn\n";
    for (int k = 1; k <= 12; ++k) script += std::to_string(2.15 + k * 0.6) + " key Space\n";
    script += "14.0 click saveBtn\n";
    auto r = Game({"--ui", WriteFile("calibrate.txt", script), "--seconds", "15"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string errors = ReadAll(dir / "stderr.txt");
    EXPECT_EQ(errors.find("click not done"), std::string::npos) << errors;
    auto store = nlohmann::json::parse(ReadAll(saveDir / "settings.json"), nullptr, false);
    ASSERT_TRUE(store.is_object());
    auto setting = nlohmann::json::parse(store["SETTING_DATA"].get<std::string>());
    EXPECT_NEAR(setting["audioOffsetMs"].get<int>(), 150, 40) << setting.dump();
}

}  // namespace
