// Practice checkpoints in the played level: where automatic ones are placed, and that a
// respawn starts exactly at the pose a checkpoint stored, whatever the frame length.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlayHarness.h"

using Play::PlayTest;
using json = nlohmann::json;

namespace {
using Play::TraceLines;
bool IsEvent(const json& j, const char* name) { return j.value("event", "") == name; }
bool IsStep(const json& j) { return j.contains("step"); }
}  // namespace

TEST_F(PlayTest, ARespawnStartsExactlyAtTheCheckpointTakenInTheAir) {
    // A jump a second into the run, and a checkpoint placed while it still rises at every
    // frame length: a falling velocity is not restored at a respawn.
    std::string input = WriteFile("in.txt", "1.0 down\n1.05 up\n");
    std::string ui = WriteFile("ui.txt", "1.75 key Z\n");
    for (const char* dt : {"0.0166667", "0.0333333", "0.00694444"}) {
        std::string trace = (dir / "t.jsonl").string();
        auto r = Game({"--level", "1", "--practice", "--option", "Auto_Checkpoints=off", "--input",
                       input, "--ui", ui, "--frame-dt", dt, "--seconds", "7", "--trace", trace},
                      true);
        ASSERT_EQ(r.exitCode, 0) << r.out;
        auto lines = TraceLines(trace);
        const json* stored = nullptr;      // the last step before the placement
        const json* storedNext = nullptr;  // the step that followed it in the first attempt
        const json* lastStep = nullptr;
        bool respawned = false;
        const json* start = nullptr;
        const json* after = nullptr;
        for (const auto& j : lines) {
            if (IsEvent(j, "checkpoint") && j.value("id", 0) == 1) stored = lastStep;
            if (IsEvent(j, "respawn")) respawned = true;
            if (respawned && !start && IsEvent(j, "start")) start = &j;
            if (start && !after && IsStep(j)) after = &j;
            if (stored && !storedNext && IsStep(j) && &j != stored) storedNext = &j;
            if (IsStep(j)) lastStep = &j;
        }
        ASSERT_TRUE(stored && storedNext && start && after) << dt;
        ASSERT_FALSE((*stored)["grounded"].get<bool>()) << dt;
        ASSERT_GT((*stored)["y"].get<double>(), 1.5) << dt << ": the checkpoint is in the air";
        EXPECT_NEAR((*start)["x"].get<double>(), (*stored)["x"].get<double>(), 0.002) << dt;
        EXPECT_NEAR((*start)["y"].get<double>(), (*stored)["y"].get<double>(), 0.002) << dt;
        // The first step goes on as the first attempt did from there, not from a fall.
        EXPECT_NEAR((*after)["y"].get<double>(), (*storedNext)["y"].get<double>(), 0.002) << dt;
        EXPECT_NEAR((*after)["vy"].get<double>(), (*storedNext)["vy"].get<double>(), 0.002) << dt;
    }
}

TEST_F(PlayTest, AutomaticCheckpointsArePlacedOnlyOnTheGround) {
    std::string trace = (dir / "t.jsonl").string();
    auto r = Game({"--level", "1", "--practice", "--option", "Auto_Checkpoints=on", "--autoplay",
                   "--seconds", "30", "--trace", trace},
                  true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    auto lines = TraceLines(trace);
    const json* lastStep = nullptr;
    int placed = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const json& j = lines[i];
        if (IsEvent(j, "checkpoint") && j.value("id", 0) > 0) {
            ASSERT_TRUE(lastStep);
            ++placed;
            const json* next = nullptr;
            for (size_t k = i + 1; k < lines.size() && !next; ++k)
                if (IsStep(lines[k])) next = &lines[k];
            ASSERT_TRUE(next);
            // The pose it keeps is the step before the placement; the sensor's landing shows
            // in the step after it, and a standing or sliding character has no vertical speed.
            bool onGround = (*lastStep)["grounded"].get<bool>() ||
                            (*next)["grounded"].get<bool>() ||
                            std::abs((*lastStep)["vy"].get<double>()) < 1e-3;
            EXPECT_TRUE(onGround) << "checkpoint " << j["id"] << " at x " << (*lastStep)["x"];
        }
        if (IsStep(j)) lastStep = &j;
    }
    EXPECT_GE(placed, 5);
}
