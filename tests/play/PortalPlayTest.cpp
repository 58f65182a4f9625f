// Portals in the real game: the trace shows the mirror and every portal that fires, and a
// mode without a character template is a data error naming it, at the start of a level
// and at a mode portal during play, never a crash or a run passed as success.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <tuple>

#include "PlayHarness.h"

namespace {

namespace fs = std::filesystem;
using Play::ReadAll;

class PortalPlayTest : public Play::PlayTest {
protected:
    // A course's data folder sharing its files (hard links), where some may differ.
    fs::path CourseCopy(const std::string& name) {
        fs::path copy = dir / ("data-" + name);
        std::error_code ec;
        fs::copy(Play::CourseData(name), copy,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
        if (ec) {
            fs::remove_all(copy);
            fs::copy(Play::CourseData(name), copy, fs::copy_options::recursive);
        }
        return copy;
    }
    // Replaces a file of the copy (never the linked original).
    static void Rewrite(const fs::path& file, const std::string& text) {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << text;
    }
    std::vector<nlohmann::json> Trace(const fs::path& file) {
        std::vector<nlohmann::json> lines;
        std::istringstream in(ReadAll(file));
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(PortalPlayTest, TheTraceShowsTheMirrorAndThePortals) {
    fs::path trace = dir / "trace.jsonl";
    auto r = Game(
        {"--data", Play::CourseData("portal-mirror").string(), "--level", "1", "--input",
         Play::CourseReplay("portal-mirror").string(), "--quit-on-end", "--trace", trace.string()},
        true);
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.Field("completed"), "true");
    std::vector<std::string> events;
    int mirroredSteps = 0, steps = 0;
    bool mirror = false, consistent = true;
    for (auto& line : Trace(trace)) {
        if (line.contains("event")) {
            std::string e = line["event"];
            if (e == "mirror") {
                mirror = line["on"];
                events.push_back(mirror ? "mirror on" : "mirror off");
            } else if (e == "portal") {
                events.push_back("portal " + line["kind"].get<std::string>());
            }
        } else if (line.contains("step")) {
            ++steps;
            mirroredSteps += line["mirror"].get<bool>();
            consistent = consistent && line["mirror"] == mirror;
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"portal mirror", "mirror on", "portal mirror",
                                                "mirror off"}));
    EXPECT_TRUE(consistent) << "a step line's mirror differs from the last mirror event";
    // Mirrored from beat 8 to beat 24 of a 40-beat course: a good part of the run.
    EXPECT_GT(mirroredSteps, steps / 4);
    EXPECT_LT(mirroredSteps, steps * 3 / 4);
}

TEST_F(PortalPlayTest, APracticeRespawnInDualModeBringsBackBothCharacters) {
    // Over the first spike, then no more presses: the pair dies at the next one.
    std::string input = WriteFile("input.txt", "1.27 down\n1.33 up\n");
    fs::path trace = dir / "trace.jsonl";
    auto r = Game({"--data", Play::CourseData("portal-dual").string(), "--level", "1", "--practice",
                   "--input", input, "--seconds", "10", "--trace", trace.string()},
                  true);
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    int starts = 0, pairedAfterRespawn = 0, stepsAfterRespawn = 0;
    for (auto& line : Trace(trace)) {
        if (line.value("event", "") == "start") ++starts;
        if (starts < 2 || !line.contains("step") || !line["alive"].get<bool>()) continue;
        ++stepsAfterRespawn;
        auto& twin = line["clone"];
        pairedAfterRespawn += !twin.is_null() && twin["gravity"].get<double>() < 0 &&
                              line["gravity"].get<double>() > 0 &&
                              twin["y"].get<double>() > line["y"].get<double>() + 4;
    }
    ASSERT_GE(starts, 2) << "no respawn";
    EXPECT_GT(stepsAfterRespawn, 10);
    EXPECT_EQ(pairedAfterRespawn, stepsAfterRespawn);
}

TEST_F(PortalPlayTest, APracticeRespawnInDualModeInAnOpenCorridorHasTheCameraFollowAtOnce) {
    // The twin's ceiling raised out of the way, two red pads that throw the character up
    // onto two ledges and a spike, and a camera pin released before the split: from the
    // first step of each respawn the camera holds its height as it did at the
    // checkpoint, placed after the split, and follows along the run.
    fs::path data = CourseCopy("portal-dual");
    fs::path map = data / "Maps" / "Map_1.json";
    nlohmann::json level = nlohmann::json::parse(ReadAll(map));
    auto& objects = level["children"];
    for (auto& o : objects)
        if (o["template"] == "Blocks/Block" && o["position"][1] == 6.5) o["position"][1] = 14.5;
    auto add = [&](const char* what, double x, double y) {
        objects.push_back({{"template", std::string("Blocks/") + what}, {"position", {x, y}}});
    };
    add("Items/PadRed", 56, 0.2);
    for (int x = 60; x < 67; ++x) add("Block", x + 0.5, 2.5);
    add("Items/PadRed", 64, 3.2);
    for (int x = 68; x < 80; ++x) add("Block", x + 0.5, 5.5);
    add("Spike", 76, 6.5);
    // A pin and its release before the split: the release lies behind every checkpoint.
    for (auto [x, status, to] : {std::tuple{20.0, 0, 23.3}, std::tuple{26.0, 1, 29.4}})
        objects.push_back({{"template", "Blocks/Triggers/CameraTrigger"},
                           {"position", {x, 6}},
                           {"components",
                            {{{"type", "CameraTrigger"},
                              {"mode", 1},
                              {"status", status},
                              {"staticPos", {to, 4, 0}},
                              {"easeSettings", {{"Time", 0.15}}}}}}});
    Rewrite(map, level.dump());
    std::string input = WriteFile("input.txt", "1.27 down\n1.53 up\n");
    std::string ui = WriteFile("ui.txt", "5.0 key Z\n");
    for (const char* dt : {"0.0166666667", "0.0069444444", "0.0333333333"}) {
        fs::path trace = dir / "trace.jsonl";
        auto r = Game({"--data", data.string(), "--level", "1", "--practice", "--option",
                       "Auto_Checkpoints=off", "--input", input, "--ui", ui, "--frame-dt", dt,
                       "--seconds", "13", "--trace", trace.string()},
                      true);
        ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
        // The camera's lead and height at each half unit of the first attempt's run, and
        // how far the later attempts stray from them once they run.
        std::map<long, std::pair<double, double>> first;
        int starts = 0;
        double since = 0, from = 1e9, to = -1e9, top = 0, worstLead = 0, worstHeight = 0;
        for (auto& line : Trace(trace)) {
            if (line.value("event", "") == "start") {
                ++starts;
                since = line["t"];
            }
            if (!line.contains("step") || !line["alive"].get<bool>() || line["clone"].is_null())
                continue;
            double x = line["x"], lead = line["camx"].get<double>() - x, height = line["camy"];
            long at = std::lround(x * 2);
            if (starts == 1) first.emplace(at, std::make_pair(lead, height));
            if (starts < 2 || line["t"].get<double>() < since || !first.count(at)) continue;
            from = std::min(from, x);
            to = std::max(to, x);
            top = std::max(top, line["y"].get<double>());
            worstLead = std::max(worstLead, std::fabs(lead - first[at].first));
            worstHeight = std::max(worstHeight, std::fabs(height - first[at].second));
        }
        ASSERT_GE(starts, 2) << dt << ": no respawn";
        EXPECT_GT(to - from, 20) << dt << ": the runs after the respawns were not compared";
        EXPECT_GT(top, 6) << dt << ": the pads did not throw the character up";
        // The lead may differ by about a frame's run where the respawn starts from rest.
        EXPECT_LT(worstLead, 0.5) << dt;
        EXPECT_LT(worstHeight, 0.3) << dt;
    }
}

TEST_F(PortalPlayTest, AStartModeWithoutItsTemplateIsADataError) {
    fs::path data = CourseCopy("cube");
    fs::remove(data / "Characters" / "CubeCharacter.json");
    auto r = Game({"--data", data.string(), "--level", "1", "--frames", "120"}, true);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(ReadAll(dir / "stderr.txt").find("Characters/CubeCharacter"), std::string::npos)
        << ReadAll(dir / "stderr.txt");
}

TEST_F(PortalPlayTest, ATwinsModeChangeHasAModeEventOfItsOwn) {
    // A ship portal for each of the two after the dual portal.
    fs::path data = CourseCopy("portal-dual");
    fs::path map = data / "Maps" / "Map_1.json";
    nlohmann::json level = nlohmann::json::parse(ReadAll(map));
    for (double y : {1.5, 4.5})
        level["children"].push_back(
            {{"template", "Blocks/Portals/ShipPortal"}, {"position", {50, y}}});
    Rewrite(map, level.dump());
    auto r = Game({"--data", data.string(), "--level", "1", "--input",
                   Play::CourseReplay("portal-dual").string(), "--seconds", "7", "--trace",
                   (dir / "trace.jsonl").string()},
                  true);
    ASSERT_EQ(r.exitCode, 0) << ReadAll(dir / "stderr.txt");
    // Each character's change, at the step its line first shows the ship.
    std::map<bool, std::vector<double>> events, changes;
    std::map<bool, int> last;
    for (auto& line : Trace(dir / "trace.jsonl")) {
        if (line.value("event", "") == "mode") {
            EXPECT_EQ(line["to"], 1) << line.dump();
            events[line.value("clone", false)].push_back(line["t"]);
        }
        if (!line.contains("step")) continue;
        for (bool twin : {false, true}) {
            const auto& fields = twin ? line["clone"] : line;
            if (fields.is_null()) continue;
            int mode = fields["mode"];
            if (last.count(twin) && last[twin] != mode) changes[twin].push_back(line["t"]);
            last[twin] = mode;
        }
    }
    for (bool twin : {false, true}) {
        EXPECT_EQ(changes[twin].size(), 1u) << twin;
        EXPECT_EQ(events[twin], changes[twin]) << (twin ? "twin" : "main");
    }
}

TEST_F(PortalPlayTest, AModePortalWithoutItsTemplateStopsTheLevelWithAnError) {
    // The course's mode portals lead to a ship whose template is missing.
    fs::path data = CourseCopy("portal-mode");
    fs::remove(data / "Characters" / "ShipCharacter.json");
    fs::path map = data / "Maps" / "Map_1.json";
    std::string text = ReadAll(map);
    for (size_t at; (at = text.find("Portals/CubePortal")) != std::string::npos;)
        text.replace(at, 18, "Portals/ShipPortal");
    Rewrite(map, text);
    auto r = Game({"--data", data.string(), "--level", "1", "--input",
                   Play::CourseReplay("portal-mode").string(), "--seconds", "12", "--trace",
                   (dir / "trace.jsonl").string()},
                  true);
    std::string err = ReadAll(dir / "stderr.txt");
    EXPECT_EQ(r.exitCode, 3) << err;
    EXPECT_NE(err.find("Characters/ShipCharacter"), std::string::npos) << err;
    // It stopped at the portal, the cube still running, not at the start.
    bool fired = false;
    for (auto& line : Trace(dir / "trace.jsonl"))
        fired = fired || (line.value("event", "") == "portal" && line["kind"] == "mode");
    EXPECT_TRUE(fired);
}

}  // namespace
