// A player's round of the home screen's panels, clicked and keyed through the command
// line's interface script, ending in the level select with the changed volume kept.
#include <nlohmann/json.hpp>

#include "PlayHarness.h"

namespace {

using Play::PlayTest;
using Play::ReadAll;

TEST_F(PlayTest, AHomeScreenRoundKeepsTheMusicVolumeAndEndsInTheLevelSelect) {
    // Settings: the music slider (Up twice from the effects slider) down to 0.3; back;
    // achievements to page 3; back; statistics; back; the tutorial to its last page; back
    // twice; the character button and the character select's close; the play button.
    std::string ui =
        WriteFile("tour.txt",
                  "1.0 click qz_OptionBtn\n2.0 key Up\n2.1 key Up\n"
                  "2.2 key Left\n2.3 key Left\n2.4 key Left\n2.5 key Left\n"
                  "2.6 key Left\n2.7 key Left\n2.8 key Left\n3.5 key Escape\n"
                  "4.5 click qz_AchievementBtn\n5.5 click nextPage\n6.0 click nextPage\n"
                  "7.0 key Escape\n8.0 click qz_StatBtn\n9.0 key Escape\n"
                  "10.0 click qz_OptionBtn\n11.0 click tutotialBtn\n"
                  "12.0 key Right\n12.1 key Right\n12.2 key Right\n12.3 key Right\n"
                  "12.4 key Right\n12.5 key Right\n12.6 key Right\n12.7 key Right\n"
                  "12.8 key Right\n12.9 key Right\n13.0 key Right\n"
                  "14.0 key Escape\n14.8 key Escape\n"
                  "16.0 click qz_CharacterBtn\n17.5 click closeBtn\n19.0 click qz_PlayBtn\n");
    auto r = Game({"--ui", ui, "--seconds", "21"}, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.Field("scene"), "LevelSelect") << r.summary;
    // Every click found its control.
    const std::string errors = ReadAll(dir / "stderr.txt");
    EXPECT_EQ(errors.find("click not done"), std::string::npos) << errors;
    auto store = nlohmann::json::parse(ReadAll(saveDir / "settings.json"), nullptr, false);
    ASSERT_TRUE(store.is_object());
    auto setting = nlohmann::json::parse(store["SETTING_DATA"].get<std::string>());
    EXPECT_NEAR(setting["music"].get<double>(), 0.3, 1e-4);
    EXPECT_NEAR(setting["sfx"].get<double>(), 1, 1e-6);
}

}  // namespace
