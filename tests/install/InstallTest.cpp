// The installed game: `cmake --install` into a staging folder, the installed files
// checked by their validators, the installed game played through level 1, a missing or
// damaged installed data folder, and the Debian package's dependencies and contents.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

struct Result {
    // Stays at -1 when the command could not be started or did not end normally, so it matches
    // neither 0 nor 3.
    int exitCode = -1;
    std::string out;  // standard output and error
};

// Runs a command line and collects what it prints. The output is read to its end before pclose
// waits for the command, because closing earlier could cut off a command that is still writing.
Result Shell(const std::string& command) {
    Result r;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) r.out += buf;
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty text, so a search in it fails the test without a
// separate check that the file exists.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Inside single quotes the shell takes every character literally, so a path with spaces stays one
// word. The path itself must not contain a single quote.
std::string Quote(const fs::path& p) {
    std::string quoted = "'";
    quoted += p.string();
    quoted += "'";
    return quoted;
}

// Width and height from a PNG's header; {0, 0} when it is not a PNG.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with 8 signature bytes, then 4 bytes of chunk length and 4 of chunk type, so
    // the width is at byte 16 and the height at byte 20.
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    // A file shorter than 24 bytes fails the read and ends here too.
    if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // The numbers are stored with the highest byte first: 00 00 05 00 is 5 * 256 = 1280.
    auto u32 = [&](int i) { return (h[i] << 24) | (h[i + 1] << 16) | (h[i + 2] << 8) | h[i + 3]; };
    return {u32(16), u32(20)};
}

// One staging install per test, removed afterwards.
class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp puts the real name over the X characters.
        char pattern[] = "/tmp/br_install_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        stage = pattern;
        // DESTDIR is put in front of the prefix, so the files land in `usr` below the staging
        // folder and the system's own /usr is not touched.
        Result r = Shell("DESTDIR=" + Quote(stage) + " cmake --install " + Quote(BR_BUILD_DIR) +
                         " --prefix /usr");
        ASSERT_EQ(r.exitCode, 0) << r.out;
        usr = stage / "usr";
        data = usr / "share/games/beatrunner";
    }
    void TearDown() override {
        // With an error code remove_all does not throw, so a leftover folder cannot turn a
        // finished test into a failure.
        std::error_code ec;
        fs::remove_all(stage, ec);
    }
    // Keeps saved progress inside the staging folder, away from that of the user who runs the
    // tests.
    Result Game(const std::string& args) {
        return Shell(Quote(usr / "games/beatrunner") + " --save-dir " + Quote(stage / "save") +
                     " " + args);
    }
    fs::path stage, usr, data;
};

TEST_F(InstallTest, PutsEveryFileWhereDebianPutsGames) {
    EXPECT_TRUE(fs::is_regular_file(usr / "games/beatrunner"));
    EXPECT_TRUE(fs::is_regular_file(data / "Scenes/PreLoader.json"));
    EXPECT_TRUE(fs::is_regular_file(data / "Replays/level_1.txt"));
    EXPECT_TRUE(fs::is_regular_file(data / "Fonts/LeagueSpartan-Bold.otf"));
    EXPECT_TRUE(fs::is_regular_file(usr / "share/man/man6/beatrunner.6.gz"));
    EXPECT_NE(ReadText(usr / "share/doc/beatrunner/copyright").find("License: OFL-1.1"),
              std::string::npos);
    // The sizes come from the build as one text separated by blanks. A size of 48 leads to the
    // folder 48x48, and its picture must really be 48 by 48.
    std::istringstream sizes(BR_ICON_SIZES);
    std::string size;
    int count = 0;
    while (sizes >> size) {
        fs::path icon = usr / "share/icons/hicolor" / (size + "x" + size) / "apps/beatrunner.png";
        int s = std::stoi(size);
        EXPECT_EQ(PngSize(icon), std::make_pair(s, s)) << icon;
        ++count;
    }
    // Without this an empty list of sizes would pass, since the loop would check nothing.
    EXPECT_GE(count, 6);
    // The metainfo's screenshots, taken by the installed game.
    for (const char* shot : {"level-1-3s.png", "level-1-7s.png"})
        EXPECT_EQ(PngSize(usr / "share/doc/beatrunner/screenshots" / shot),
                  std::make_pair(1280, 720))
            << shot;
    // The game that takes the screenshots needs a save folder, which must not be installed with
    // them.
    EXPECT_FALSE(fs::exists(usr / "share/doc/beatrunner/screenshots/.save"));
    // The manual page holds the options of --help.
    Result man = Shell("zcat " + Quote(usr / "share/man/man6/beatrunner.6.gz"));
    EXPECT_NE(man.out.find(".TH BEATRUNNER 6"), std::string::npos);
    // Manual page sources write a hyphen of an option as "\-", hence the escaped form.
    EXPECT_NE(man.out.find("\\-\\-autoplay"), std::string::npos);
    EXPECT_NE(man.out.find("J in [0, 1)"), std::string::npos);
}

TEST_F(InstallTest, DesktopEntryAndMetainfoPassTheirValidators) {
    fs::path desktop = usr / "share/applications" / (std::string(BR_APP_ID) + ".desktop");
    fs::path metainfo = usr / "share/metainfo" / (std::string(BR_APP_ID) + ".metainfo.xml");
    Result d = Shell("desktop-file-validate " + Quote(desktop));
    EXPECT_EQ(d.exitCode, 0) << d.out;
    // The validator can print warnings and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(d.out, "");
    // With --no-net the validator does not look up web addresses, so the test also works offline.
    Result a = Shell("appstreamcli validate --no-net " + Quote(metainfo));
    EXPECT_EQ(a.exitCode, 0) << a.out;
}

TEST_F(InstallTest, InstalledGamePlaysLevelOneByItsReplay) {
    // The level is played by its installed replay, so reaching 100 percent shows that the game
    // finds both in the installed data folder.
    Result r = Game("--headless --level 1 --autoplay --quit-on-end");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("\"completed\":true"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"percent\":100"), std::string::npos) << r.out;
}

// Each row harms the installed data in one way. The game then has to name the folder and the
// problem and leave with exit code 3, with or without a window.
TEST_F(InstallTest, MissingOrDamagedDataFolderNamesItAndExitsThree) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*damage)(const fs::path& data);
        const char* problem;
    };
    const Case cases[] = {
        {"missing", [](const fs::path& d) { fs::remove_all(d); }, "is missing"},
        {"emptied", [](const fs::path& d) { fs::remove_all(d), fs::create_directory(d); },
         "is missing"},
        {"no start-up scene", [](const fs::path& d) { fs::remove(d / "Scenes/PreLoader.json"); },
         "Scenes/PreLoader.json is missing"},
        {"broken game data",
         [](const fs::path& d) { std::ofstream(d / "Datas/GameData.json") << "{\"levels\": ["; },
         "Datas/GameData.json is not valid JSON"},
        {"empty font",
         [](const fs::path& d) {
             // Opened with truncation and closed again at once, which leaves the file in place
             // with no content.
             std::ofstream(d / "Fonts/LeagueSpartan-Bold.otf", std::ios::trunc);
         },
         "Fonts/LeagueSpartan-Bold.otf is empty"},
    };
    // An intact copy made before the first row. The damage would otherwise add up, and a later row
    // could report the problem of an earlier one.
    fs::path keep = stage / "kept_data";
    fs::copy(data, keep, fs::copy_options::recursive);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The damaged folder goes first, since the copy is made without permission to overwrite
        // and would fail on files that are still there.
        fs::remove_all(data);
        fs::copy(keep, data, fs::copy_options::recursive);
        c.damage(data);
        // Headless and in a window (which also shows the message in a box of its own).
        for (const char* mode : {"--headless --level 1", "--window 320x200"}) {
            // The dummy video driver lets the window mode run on a machine without a display. The
            // variable has to stand before the program, so the Game helper does not fit here.
            Result r = Shell("SDL_VIDEODRIVER=dummy " + Quote(usr / "games/beatrunner") +
                             " --save-dir " + Quote(stage / "save") + " " + mode);
            EXPECT_EQ(r.exitCode, 3) << mode << ": " << r.out;
            EXPECT_NE(r.out.find("data folder " + data.string() + " cannot be used"),
                      std::string::npos)
                << r.out;
            EXPECT_NE(r.out.find(c.problem), std::string::npos) << r.out;
        }
    }
}

TEST_F(InstallTest, DebianPackageListsItsDependenciesAndContents) {
    fs::path out = stage / "deb";
    // The package is built into the staging folder and is removed with it.
    Result pack = Shell("cpack -G DEB --config " + Quote(BR_CPACK_CONFIG) + " -B " + Quote(out));
    ASSERT_EQ(pack.exitCode, 0) << pack.out;
    std::vector<fs::path> debs;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") debs.push_back(e.path());
    // Exactly one package is expected, and the checks below rely on the first entry.
    ASSERT_EQ(debs.size(), 1u) << pack.out;
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(debs[0].filename().string().rfind("beatrunner_", 0), 0u) << debs[0];

    // Asks for three control fields in one call. The loop below searches the whole output, which
    // is why "Section: games" can stand in the list beside the library names.
    Result info = Shell("dpkg-deb -f " + Quote(debs[0]) + " Depends Section Package");
    ASSERT_EQ(info.exitCode, 0) << info.out;
    // Linked (found by the package build) and opened later (declared by the build).
    for (const char* dep : {"libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0",
                            "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0", "Section: games"})
        EXPECT_NE(info.out.find(dep), std::string::npos) << dep << " in\n" << info.out;

    Result contents = Shell("dpkg-deb -c " + Quote(debs[0]));
    ASSERT_EQ(contents.exitCode, 0) << contents.out;
    // In the listing the path comes last on its line. The line break added to the search makes the
    // name end there, so a longer name that begins the same way does not count.
    for (std::string file :
         {"./usr/games/beatrunner", "./usr/share/games/beatrunner/Scenes/PreLoader.json",
          "./usr/share/games/beatrunner/Replays/level_1.txt",
          "./usr/share/applications/" BR_APP_ID ".desktop",
          "./usr/share/metainfo/" BR_APP_ID ".metainfo.xml",
          "./usr/share/icons/hicolor/48x48/apps/beatrunner.png",
          "./usr/share/icons/hicolor/512x512/apps/beatrunner.png",
          "./usr/share/man/man6/beatrunner.6.gz", "./usr/share/doc/beatrunner/copyright",
          "./usr/share/doc/beatrunner/screenshots/level-1-3s.png"})
        EXPECT_NE(contents.out.find(file + "\n"), std::string::npos) << file;
    EXPECT_EQ(contents.out.find(".save"), std::string::npos);
}

}  // namespace
