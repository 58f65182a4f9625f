/*
 * Tests the settings store against real files in a temporary folder: reopening, damaged or
 * unsuitable files, background saves, the lock that decides who may save, the size cap and the
 * pausing of the application. The store is shared by the whole process, so the fixture opens it on
 * a fresh folder and closes it after each test. Many tests close the store, put something in the
 * place of settings.json, open it again and look at the values and the folder. Save does not wait
 * for the writer; Flush does, so it comes before a look at the disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/platform/SaveFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("br_settings_" + std::to_string(::getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // The folder is removed but not made again here: Open creates it, and tests that write
        // into it straight away rely on that.
        fs::remove_all(dir);
        Settings::Open(dir.string());
    }
    void TearDown() override {
        // The store is closed first, so that it no longer uses the folder when the folder is
        // removed.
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
    // Closing and opening again forces the values to come from the file and not from memory.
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
    // The text stops inside a string, so it is not valid JSON. The unnamed stream closes at the
    // end of the statement, before Open reads the file.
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
    // Saves may be merged while the writer is busy, so the number of writes has only an upper
    // bound: one for each of the 500 saves, plus two.
    EXPECT_LE(Settings::WritesCompleted(), 502u);
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetInt("jumps"), 499);
}

namespace {
std::vector<std::string> AsideFiles(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
            names.push_back(e.path().filename().string());
    // Directory order is unspecified. Sorting by name gives the order in which the copies were
    // made, which the later comparison of their contents relies on.
    std::sort(names.begin(), names.end());
    return names;
}
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // The empty braces make a default iterator, which marks the end of the stream. A file that
    // cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(SettingsTest, DamagedFilesMovedAsideNeverOverwriteEachOtherAndOnlyTheNewestAreKept) {
    Settings::Close();
    // Copies a clock-based name could hit: they must come through untouched.
    std::string stamp = Platform::UtcStamp();
    // Numbers 001 and 002 are taken under the current stamp, so the store has to find a free name
    // for the file it moves aside.
    std::ofstream(dir / ("settings.json.corrupt-" + stamp + "-001")) << "older A";
    std::ofstream(dir / ("settings.json.corrupt-" + stamp + "-002")) << "older B";
    std::ofstream(dir / "settings.json") << "damaged 1";
    Settings::Open(dir.string());
    auto names = AsideFiles(dir);
    ASSERT_EQ(names.size(), 3u);
    std::set<std::string> contents;
    for (auto& n : names) contents.insert(Read(dir / n));
    EXPECT_EQ(contents, (std::set<std::string>{"older A", "older B", "damaged 1"}));

    // Four more damaged files bring the copies made to seven, counting the two older ones. The
    // oldest are dropped, which leaves damaged 3, 4 and 5.
    for (int i = 2; i <= 5; ++i) {
        Settings::Close();
        std::ofstream(dir / "settings.json") << "damaged " << i;
        Settings::Open(dir.string());
    }
    names = AsideFiles(dir);
    ASSERT_EQ(names.size(), static_cast<size_t>(Settings::kKeptAside));
    std::vector<std::string> kept;
    for (auto& n : names) kept.push_back(Read(dir / n));
    EXPECT_EQ(kept, (std::vector<std::string>{"damaged 3", "damaged 4", "damaged 5"}));
    // Once a damaged file has been moved aside, the store may save again.
    EXPECT_TRUE(Settings::Writable());
}

TEST_F(SettingsTest, OnlyARegularFileOfBoundedSizeIsRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    // A careless read would never end on /dev/zero and would block on a pipe without a writer. The
    // last case starts as valid JSON, so only its size can be the reason to refuse it.
    const Case cases[] = {
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"too large",
         [](const fs::path& p) {
             std::ofstream(p) << "{}";
             // Growing the file fills it with zero bytes up to one byte past the cap.
             fs::resize_file(p, Settings::kMaxBytes + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings::Close();
        // This also clears the copy that the previous case left, so that exactly one copy is
        // expected each time.
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(dir / "settings.json");
        Settings::Open(dir.string());  // returns at once: nothing is read from it
        EXPECT_FALSE(Settings::HasKey("k"));
        EXPECT_EQ(AsideFiles(dir).size(), 1u);
        Settings::SetString("k", "v");
        Settings::Flush();
        // symlink_status does not follow links, so a settings.json that was still the link to the
        // device would fail here. The save must have put a regular file in its place.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "settings.json")));
    }
}

TEST_F(SettingsTest, ValuesOfOtherJsonTypesAreKeptAsTheirText) {
    Settings::Close();
    std::ofstream(dir / "settings.json")
        << R"({"n":1.5,"b":true,"o":{"x":1},"a":[1,2],"z":null,"big":99999999999,"i":-4})";
    Settings::Open(dir.string());
    // 99999999999 does not fit in a 32-bit integer, so it is kept as text like the fraction, while
    // -4 is read as an integer.
    const std::pair<const char*, const char*> kept[] = {
        {"n", "1.5"},   {"b", "true"}, {"o", R"({"x":1})"},
        {"a", "[1,2]"}, {"z", "null"}, {"big", "99999999999"}};
    for (auto [key, text] : kept) {
        EXPECT_TRUE(Settings::HasText(key)) << key;
        EXPECT_EQ(Settings::GetString(key), text) << key;
    }
    EXPECT_EQ(Settings::GetInt("i"), -4);
    Settings::Close();
    Settings::Open(dir.string());  // and they survive the next save
    EXPECT_EQ(Settings::GetString("o"), R"({"x":1})");
    EXPECT_EQ(Settings::GetString("big"), "99999999999");
}

TEST_F(SettingsTest, PlantedTemporaryLinksAreNeverWrittenThrough) {
    // The victim lies beside the test folder, not in it, so the test has to remove it itself at
    // the end.
    fs::path victim = dir.parent_path() / (dir.filename().string() + "_victim");
    std::ofstream(victim) << "precious";
    // The old fixed name and the first names this process would pick.
    fs::create_symlink(victim, dir / "settings.json.tmp");
    for (int n = 0; n < 64; ++n)
        fs::create_symlink(victim, dir / ("settings.json.tmp-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(n)));
    Settings::SetString("k", "v");
    Settings::Flush();
    // A write that followed one of the links would have replaced this text.
    EXPECT_EQ(Read(victim), "precious");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "settings.json")));
    // Opening again makes the store the next owner of the folder, which triggers the clearing of
    // leftovers checked below.
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetString("k"), "v");
    // Leftovers of a write that died are cleared by the next owner of the folder.
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("settings.json.tmp"), std::string::npos);
    fs::remove(victim);
}

TEST_F(SettingsTest, ASecondStoreOnTheSameFolderReadsButNeverSaves) {
    Settings::SetString("k", "first");
    Settings::Flush();
    EXPECT_TRUE(Settings::HasLock());
    std::string error;
    // Another process holding the folder: a lock taken through its own open file.
    Settings::Close();
    auto other = Platform::FolderLock::Acquire(dir.string(), "settings.lock", &error);
    ASSERT_TRUE(other.locked()) << error;
    Settings::Open(dir.string());
    EXPECT_FALSE(Settings::HasLock());
    EXPECT_FALSE(Settings::Writable());
    EXPECT_NE(Settings::WhyNotSaving().find("another running copy"), std::string::npos)
        << Settings::WhyNotSaving();
    EXPECT_EQ(Settings::GetString("k"), "first");
    // Without the lock the new value never reaches the file: it still holds first, and that is
    // what the reopened store reads once the lock is free.
    Settings::SetString("k", "second");
    Settings::Flush();
    EXPECT_NE(Read(dir / "settings.json").find("first"), std::string::npos);
    Settings::Close();
    other.Release();
    Settings::Open(dir.string());
    EXPECT_TRUE(Settings::HasLock());
    EXPECT_EQ(Settings::GetString("k"), "first");
}

TEST_F(SettingsTest, TheStoreRefusesToGrowPastItsCap) {
    Settings::SetString("small", "kept");
    Settings::Flush();
    // The value alone is as large as the cap, so with its key and quotes it cannot fit. The call
    // reports false and leaves no key behind.
    EXPECT_FALSE(Settings::SetString("huge", std::string(Settings::kMaxBytes, 'x')));
    EXPECT_FALSE(Settings::HasKey("huge"));
    // A text made later is measured by the writer: the last good file stays.
    Settings::SetStringLater("later", [] { return std::string(Settings::kMaxBytes, 'y'); });
    Settings::Flush();
    // The file holds only the small value: the write that included the oversized text was given up
    // and did not replace it.
    EXPECT_LT(fs::file_size(dir / "settings.json"), 1000u);
    // With the oversized entry gone, the next flush can succeed again.
    Settings::DeleteKey("later");
    Settings::SetString("small", "again");
    Settings::Flush();
    Settings::Close();
    Settings::Open(dir.string());
    EXPECT_EQ(Settings::GetString("small"), "again");
}

TEST_F(SettingsTest, APauseOfTheApplicationPutsEverySaveOnDisk) {
    // A text that takes its time to make, so the writer is still busy without a flush.
    Settings::SetStringLater("late", [] {
        // The delay makes the test meaningful: if the pause returned before the writer was done,
        // the file would not hold the text yet.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return std::string("written");
    });
    Settings::Save();
    World::Get().SendApplicationPause(true);
    EXPECT_NE(Read(dir / "settings.json").find("written"), std::string::npos);
}

namespace {
// Saves a text as the application is put away, the way a game keeps what it holds in memory.
class SavesOnPause : public Component {
    BR_COMPONENT(SavesOnPause, Component)
public:
    void OnApplicationPause(bool pause) override {
        // Only going away saves; coming back changes nothing.
        if (pause) Settings::SetString("held", "kept");
    }
};
}  // namespace
BR_REGISTER_COMPONENT(SavesOnPause)

TEST_F(SettingsTest, WhatComponentsSaveAsTheApplicationPausesIsOnDisk) {
    World::Get().CreateObject("saver")->AddComponent<SavesOnPause>();
    // The value is set during the pause itself, so the store has to be flushed after the
    // components have been told, not before.
    World::Get().SendApplicationPause(true);
    EXPECT_NE(Read(dir / "settings.json").find("kept"), std::string::npos);
    // This fixture does not reset the world, so the object is removed here. Left alive, it would
    // save its value again in a later test that sends a pause.
    World::Get().Reset();
}

// A damaged file that cannot be moved (here: the new name is too long for the system)
// stays where it is, the message says so, and nothing is saved over it.
TEST_F(SettingsTest, ADamagedFileThatCannotBeMovedIsLeftAloneAndNotSavedOver) {
    Settings::Close();
    fs::path deep = dir;
    std::string part(200, 'd');
    const size_t file = std::string("/settings.json").size();
    while (deep.string().size() + part.size() + 1 + file < 4000) deep /= part;
    // The file's own path fits; its name moved aside would not.
    deep /= std::string(4090 - deep.string().size() - file, 'e');
    // With d characters before the last part, the path of settings.json has d + 1 + (4090 - d -
    // 14) + 14 = 4091 characters. Linux allows 4096 with the terminating zero, and .corrupt- alone
    // adds nine more.
    fs::create_directories(deep);
    std::ofstream(deep / "settings.json") << "{damaged";
    ::testing::internal::CaptureStderr();
    Settings::Open(deep.string());
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("moved to"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot be moved aside"), std::string::npos) << log;
    EXPECT_FALSE(Settings::Writable());
    Settings::SetString("k", "v");
    Settings::Flush();
    // The damaged text must still be there after the flush, since it is the only copy.
    EXPECT_EQ(Read(deep / "settings.json"), "{damaged");
}
