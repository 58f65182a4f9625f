// The run report follows a visit through the game's events alone: deaths, the end of an
// attempt with no respawn coming, completion, data errors and the summary line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/RunReport.h"
#include "engine/core/World.h"
#include "game/config/EventsConfig.h"
#include "game/config/GameConfig.h"
#include "game/config/GameLoader.h"
#include "game/model/GameManager.h"

namespace {

using Bontu::Config::EventsConfig;
using Bontu::Config::GameConfig;

// Event listeners, counters and options are static and outlive a test, so the game state is reset
// both before and after each one.
class RunReportTest : public ::testing::Test {
protected:
    void SetUp() override { Bontu::Config::GameLoader::ResetGameState(); }
    void TearDown() override {
        Engine::World::Get().Reset();
        Bontu::Config::GameLoader::ResetGameState();
    }
    // Replaces the whole option list with a single entry, so the retry setting does not depend on
    // defaults or on an earlier call in the same test.
    static void AutoRetry(bool on) {
        auto& options = Bontu::Model::GameManager::Instance().settingData.options;
        options.clear();
        Bontu::Model::Option retry;
        retry.name = GameConfig::autoRetry;
        retry.on = on;
        options.push_back(retry);
    }
};

TEST_F(RunReportTest, DeathsEndTheAttemptOnlyWithoutAutomaticRetry) {
    App::RunReport report;
    AutoRetry(true);
    EventsConfig::Gameover();
    EXPECT_EQ(report.visit().deaths, 1);
    EXPECT_FALSE(report.visit().attemptOver);
    EventsConfig::CreateCharacter();
    // The flag is cleared by hand, as no scene runs here to start the next attempt.
    GameConfig::gameOver = false;
    AutoRetry(false);
    EventsConfig::Gameover();
    EXPECT_EQ(report.visit().deaths, 2);
    EXPECT_TRUE(report.visit().attemptOver);
    // The end of the map reached by a dead character is no completion.
    EventsConfig::EndMap();
    EXPECT_FALSE(report.visit().completed);
    EventsConfig::CreateCharacter();
    EXPECT_FALSE(report.visit().attemptOver);
    // Between the EndMap that does not count and the one that does, only two things change: a new
    // character is created and this flag is cleared.
    GameConfig::gameOver = false;
    EventsConfig::EndMap();
    EXPECT_TRUE(report.visit().completed);
}

TEST_F(RunReportTest, DataErrorsAreTakenOnceInTheOrderRaised) {
    App::RunReport report;
    EventsConfig::DataError("Maps/Map_1.json: broken", false);
    EventsConfig::DataError("audios/a.mp3: truncated", true);
    // Taking the errors also empties the report's list, which the second call at the end confirms.
    auto errors = report.TakeDataErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "Maps/Map_1.json: broken");
    EXPECT_FALSE(errors[0].canPlayOn);
    EXPECT_TRUE(errors[1].canPlayOn);
    EXPECT_TRUE(report.TakeDataErrors().empty());
}

TEST_F(RunReportTest, StopsListeningWhenDestroyed) {
    { App::RunReport report; }
    // The inner scope has already destroyed the report, so its destructor must have removed its
    // handlers. One left behind would still be called by later events.
    EXPECT_EQ(EventsConfig::GameoverEventCount(), 0u);
    EXPECT_EQ(EventsConfig::DataErrorEventCount(), 0u);
    EXPECT_EQ(EventsConfig::EndMapEventCount(), 0u);
}

TEST_F(RunReportTest, SummaryLineIsJsonWithTheCountersOfTheVisit) {
    App::RunReport report;
    // These three counters are set directly in the static game state, while the death count has to
    // come from the Gameover event.
    GameConfig::attemp = 3;
    GameConfig::jumpCount = 12;
    GameConfig::coinCount = 1;
    AutoRetry(true);
    EventsConfig::Gameover();
    // ordered_json keeps keys in the order they were written, where plain json would sort them.
    // The check below that "scene" comes first depends on this.
    auto line = nlohmann::ordered_json::parse(report.SummaryLine(true, 42));
    EXPECT_EQ(line["attempts"], 3);
    EXPECT_EQ(line["jumps"], 12);
    EXPECT_EQ(line["deaths"], 1);
    EXPECT_EQ(line["coins"], 1);
    EXPECT_EQ(line["frames"], 42);
    EXPECT_EQ(line["completed"], false);
    auto bare = nlohmann::ordered_json::parse(report.SummaryLine(false, 7));
    EXPECT_FALSE(bare.contains("percent"));
    EXPECT_EQ(bare.begin().key(), "scene");
}

}  // namespace
