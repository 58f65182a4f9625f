#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Settings.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("br_settings_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        Settings::Open(dir.string());
    }
    void TearDown() override {
        Settings::Close();
        fs::remove_all(dir);
    }
    fs::path dir;
};
}  // namespace

TEST_F(SettingsTest, ValuesSurviveAReopen) {
    Settings::SetString("PLAYER_DATA", "{\"a\":1}");
    Settings::SetInt("FirstOpen", 3);
    Settings::SetInt("Gone", 1);
    Settings::DeleteKey("Gone");
    Settings::Save();
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetString("PLAYER_DATA"), "{\"a\":1}");
    EXPECT_EQ(Settings::GetInt("FirstOpen"), 3);
    EXPECT_FALSE(Settings::HasKey("Gone"));
    EXPECT_EQ(Settings::GetInt("Missing", 7), 7);
    EXPECT_EQ(Settings::GetInt("PLAYER_DATA", 5), 5);  // a text is not an integer
}

TEST_F(SettingsTest, CorruptFileIsMovedAsideAndTheStoreStartsEmpty) {
    Settings::Close();
    fs::create_directories(dir);
    std::ofstream(dir / "settings.json") << "{\"PLAYER_DATA\": \"trunc";
    Settings::Open(dir.string());
    EXPECT_FALSE(Settings::HasKey("PLAYER_DATA"));
    int aside = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("settings.json.corrupt-") == 0) ++aside;
    EXPECT_EQ(aside, 1);
}

TEST_F(SettingsTest, InterruptedSaveLeavesTheLastGoodFile) {
    Settings::SetString("k", "good");
    Settings::Flush();
    // A save that died before its rename leaves only a stray temporary file.
    std::ofstream(dir / "settings.json.tmp") << "{\"k\": \"half";
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetString("k"), "good");
}

TEST_F(SettingsTest, ManySavesNeverWaitAndTheLastOneWins) {
    for (int i = 0; i < 500; ++i) {
        Settings::SetInt("jumps", i);
        Settings::Save();
    }
    Settings::Flush();
    EXPECT_LE(Settings::WritesCompleted(), 502u);
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetInt("jumps"), 499);
}
