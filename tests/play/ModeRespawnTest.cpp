// A death in any vehicle mode reached through a mode portal respawns the character in the
// level's starting mode. Each case is a level made here: a cube start, a mode portal and a
// wall the whole corridor high that no mode gets past.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PlayHarness.h"

namespace {

namespace fs = std::filesystem;

class ModeRespawnTest : public Play::PlayTest {
protected:
    // A data folder: the packaged one, hard-linked, with `source` compiled as level 1.
    fs::path LevelData(const std::string& source) {
        fs::path data = dir / "data";
        fs::remove_all(data);
        std::error_code ec;
        fs::copy(BR_PACKAGED_DATA, data,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) fs::copy(BR_PACKAGED_DATA, data, fs::copy_options::recursive);
        fs::remove(data / "Maps" / "Map_1.json");
        fs::path src = WriteFile("level_1.txt", source);
        fs::path root = fs::path(BR_COURSE_SOURCES).parent_path().parent_path();
        std::string cmd = std::string("'") + BR_BUILD_DIR + "/tools/levelc/levelc' --pieces '" +
                          (root / "data/levels/pieces.txt").string() + "' --templates '" +
                          (root / "data/files").string() + "' --tempo '" + BR_BUILD_DIR +
                          "/generated/music_tempo.json' --out '" + data.string() + "' '" +
                          src.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return data;
    }
};

TEST_F(ModeRespawnTest, ADeathInEveryModeRespawnsInTheStartingMode) {
    const char* modes[] = {"ship", "ball", "ufo", "wave", "robot", "spider"};
    for (int id = 1; id <= 6; ++id) {
        std::string source = std::string("level 1\ntitle First Pulse\nspeed 10.4\nlag 0.5\n") +
                             "length 20\nmode cube\n3 portal-" + modes[id - 1] + "\n7 block h=14\n";
        fs::path data = LevelData(source);
        std::string trace = (dir / "t.jsonl").string();
        auto r = Game({"--data", data.string(), "--level", "1", "--seconds", "8", "--trace", trace},
                      true);
        ASSERT_EQ(r.exitCode, 0) << modes[id - 1] << ": " << Play::ReadAll(dir / "stderr.txt");
        bool changed = false, died = false, respawned = false;
        int modeAfterRespawn = -1;
        for (const auto& j : Play::TraceLines(trace)) {
            std::string event = j.value("event", "");
            if (event == "mode" && j.value("to", -1) == id) changed = true;
            if (event == "death" && changed) died = true;
            if (event == "start" && died) respawned = true;  // play starts again
            if (respawned && modeAfterRespawn < 0 && j.contains("step"))
                modeAfterRespawn = j.value("mode", -1);
        }
        EXPECT_TRUE(changed) << modes[id - 1] << ": the portal changed the mode";
        EXPECT_TRUE(died) << modes[id - 1] << ": died at the wall";
        EXPECT_EQ(modeAfterRespawn, 0) << modes[id - 1] << ": the respawn is a cube again";
    }
}

}  // namespace
