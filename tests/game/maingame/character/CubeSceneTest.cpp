// The cube on a floor of static blocks: jumping from held and buffered input, the
// half turn of a jump, the quarter turn off an edge, and what kills it.
#include <cmath>
#include <string>
#include <vector>

#include "game/maingame/character/CharacterMath.h"
#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

namespace {
// Game times of the cube's jumps and landings while the frames run.
struct Log {
    std::vector<double> jumps, landings;
};
}  // namespace

class CubeScene : public CharacterScene {
protected:
    Engine::Collision2D RunningCubeTouchingASpike();
    // Runs for `seconds` from now with taps (press, release one frame later) at the
    // given times after the start; records jumps and landings.
    Log RunTaps(std::vector<double> taps, double seconds) {
        Log log;
        cube->AddOnRotate([&](bool jump, float) {
            if (jump) log.jumps.push_back(Now() - t0);
        });
        bool wasGrounded = cube->grounded;
        size_t next = 0;
        bool release = false;
        int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (release) {
                CharacterInput::ScriptRelease();
                release = false;
            }
            if (next < taps.size() && Now() - t0 + kFrame / 2 >= taps[next]) {
                CharacterInput::ScriptPress();
                release = true;
                ++next;
            }
            Frame();
            if (cube->grounded && !wasGrounded) log.landings.push_back(Now() - t0);
            wasGrounded = cube->grounded;
        }
        return log;
    }
    // Floor, cube standing on it, running at blue speed and settled on the ground.
    void Ready(float floorEnd = 200) {
        Floor(-5, floorEnd);
        MakeCube({0, 0.5f, 0});
        StartRun();
        Seconds(0.3);
        ASSERT_TRUE(cube->grounded);
        t0 = Now();
    }
    double t0 = 0;
};

TEST_F(CubeScene, HoldingTheInputJumpsAtEveryLanding) {
    Ready();
    CharacterInput::ScriptPress();
    int groundedFrames = 0, longestGrounded = 0;
    int jumpsBefore = GameConfig::jumpCount;
    for (int i = 0; i < 150; ++i) {
        Frame();
        groundedFrames = cube->grounded ? groundedFrames + 1 : 0;
        longestGrounded = std::max(longestGrounded, groundedFrames);
    }
    EXPECT_FALSE(GameConfig::gameOver);
    // 2.5 seconds of jumps of about 0.45 s each, and never more than one fixed step on
    // the floor (two frames of 1/60 s).
    EXPECT_GE(GameConfig::jumpCount - jumpsBefore, 5);
    EXPECT_LE(longestGrounded, 2);
}

TEST_F(CubeScene, APressBufferedBeforeLandingJumpsOnLanding) {
    Ready();
    Log first = RunTaps({0.1}, 1.0);
    ASSERT_EQ(first.jumps.size(), 1u);
    ASSERT_FALSE(first.landings.empty());
    double landing = first.landings.front();
    ASSERT_GT(landing, first.jumps.front() + 0.3);

    struct Case {
        double before;
        size_t jumps;
    } cases[] = {{0.05, 2}, {0.2, 1}};
    for (auto c : cases) {
        Restart();
        Ready();
        Log log = RunTaps({0.1, landing - c.before}, 1.0);
        EXPECT_EQ(log.jumps.size(), c.jumps) << c.before << " s before landing";
        if (log.jumps.size() == 2) {
            EXPECT_NEAR(log.jumps[1], landing, 1.5 * kFrame);
        }
    }
}

TEST_F(CubeScene, AJumpTurnsTheBodyHalfATurnAndHoldsUntilLanding) {
    Ready();
    float v = cube->character->current.velocity;
    EXPECT_FLOAT_EQ(body->BodyAngle(), 0);
    // Halfway through the jump the body is turning.
    RunTaps({0.05}, 0.05 + std::round(0.020754717 * v * 100) / 200);
    ASSERT_FALSE(cube->grounded);
    float half = std::fabs(std::remainder(body->BodyAngle(), 360.0f));
    EXPECT_GT(half, 30.0f);
    EXPECT_LT(half, 150.0f);
    // It lands a half turn round and stays so.
    Seconds(0.5);
    EXPECT_TRUE(cube->grounded);
    EXPECT_NEAR(std::remainder(body->BodyAngle() - 180.0f, 360.0f), 0, 0.01f);
    EXPECT_FALSE(body->settling());
}

TEST_F(CubeScene, JumpRisesABitOverTwoBlocksAndClearsThreeSpikes) {
    // Height of one jump from the floor.
    Ready();
    float startY = cube->transform().position().y, top = startY;
    CharacterInput::ScriptPress();
    Frame();
    CharacterInput::ScriptRelease();
    for (int i = 0; i < 40; ++i) {
        Frame();
        top = std::max(top, cube->transform().position().y);
    }
    EXPECT_GT(top - startY, 2.0f);
    EXPECT_LT(top - startY, 2.6f);

    // Three spikes in a row: a window of press times a player can hit clears them.
    int cleared = 0, longestRun = 0, runLength = 0;
    for (int k = 0; k < 40; ++k) {
        Restart();
        Floor(-5, 40);
        for (float x : {12.5f, 13.5f, 14.5f}) Spike(x);
        MakeCube({0, 0.5f, 0});
        StartRun();
        Seconds(0.3);
        t0 = Now();
        RunTaps({0.5 + k * kFrame}, 2.0);
        bool alive = !GameConfig::gameOver && cube->transform().position().x > 16;
        cleared += alive;
        runLength = alive ? runLength + 1 : 0;
        longestRun = std::max(longestRun, runLength);
    }
    EXPECT_GE(longestRun, 2) << cleared << " of 40 press times cleared the spikes";
}

TEST_F(CubeScene, RunningOffAnEdgeTurnsAQuarterAndLandsOnAFace) {
    // A ledge ending at x = 6 and a floor two blocks lower after it.
    Floor(-5, 6);
    for (float x = 6; x < 40; x += 1) Block(x + 0.5f, -2.5f);
    MakeCube({0, 0.5f, 0});
    StartRun();
    bool turned = false;
    for (int i = 0; i < 90; ++i) {
        Frame();
        turned = turned || body->fallRotating();
    }
    EXPECT_TRUE(turned);
    EXPECT_TRUE(cube->grounded);
    EXPECT_LT(cube->transform().position().y, -1.0f);
    EXPECT_NEAR(std::remainder(body->BodyAngle(), 90.0f), 0, 0.01f);
}

TEST_F(CubeScene, AHeadOnCrashKillsOnlyOnAVerticalFace) {
    struct Case {
        const char* name;
        bool dies;
    } cases[] = {{"vertical wall", true}, {"45-degree slope", false}, {"trigger wall", false}};
    for (auto c : cases) {
        Restart();
        Floor(-5, 40);
        std::string name = c.name;
        if (name == "vertical wall") {
            for (float y : {0.5f, 1.5f, 2.5f}) Block(6.5f, y);
        } else if (name == "45-degree slope") {
            Polygon({{6, 0}, {9, 0}, {9, 3}});
            for (float x = 9; x < 40; x += 1) Block(x + 0.5f, 1.5f, {1, 3});
        } else {
            for (float y : {0.5f, 1.5f, 2.5f}) Block(6.5f, y, {1, 1}, "ground", "ground", true);
        }
        MakeCube({0, 0.5f, 0});
        StartRun();
        Seconds(1.5);
        EXPECT_EQ(GameConfig::gameOver, c.dies) << c.name;
        if (!c.dies) {
            EXPECT_GT(cube->transform().position().x, 10) << c.name;
        }
    }
}

TEST_F(CubeScene, ASpikeKillsOnceAndBreaksTheBodyApart) {
    Floor(-5, 40);
    Spike(6);
    MakeCube({0, 0.5f, 0});
    int deaths = 0;
    EventsConfig::AddGameoverEvent([&] { ++deaths; });
    StartRun();
    Seconds(1.5);
    EXPECT_TRUE(GameConfig::gameOver);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(sensor->endgame);
    EXPECT_FALSE(cube->allowControlNow());
    // The body's parts are gone and the break-apart effect stands where it died.
    EXPECT_EQ(body->gameObject()->childCount(), 0);
    bool effect = false;
    for (auto* r : Engine::World::Get().roots())
        effect = effect || r->name == "EffectcharacterDestroy";
    EXPECT_TRUE(effect);
    // Frozen in place.
    float x = cube->transform().position().x;
    Seconds(0.2);
    EXPECT_FLOAT_EQ(cube->transform().position().x, x);
}

// A contact with `o`'s box, as the physics reports it.
static Engine::Collision2D Touching(Engine::GameObject* o) {
    Engine::Collision2D touch;
    touch.gameObject = o;
    touch.collider = o->GetComponent<Engine::BoxCollider2D>();
    return touch;
}

// A running cube on a floor with a spike ahead, and the contact the physics would report
// when it runs into it.
Engine::Collision2D CubeScene::RunningCubeTouchingASpike() {
    Floor(-5, 40);
    MakeCube({0, 0.5f, 0});
    StartRun();
    return Touching(Spike(30));
}

TEST_F(CubeScene, AHazardKillsOnlyBeforeTheLevelsEndAndOnlyOnce) {
    Engine::Collision2D touch = RunningCubeTouchingASpike();
    int deaths = 0;
    EventsConfig::AddGameoverEvent([&] { ++deaths; });

    EventsConfig::EndMap();
    sensor->OnCollisionEnter2D(touch);
    EXPECT_EQ(deaths, 0);

    Restart();
    touch = RunningCubeTouchingASpike();
    EventsConfig::AddGameoverEvent([&] { ++deaths; });
    sensor->OnCollisionEnter2D(touch);
    GameConfig::gameOver = false;  // even a new attempt's flag does not revive this sensor
    sensor->OnCollisionEnter2D(touch);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(sensor->endgame);
}

// A respawned character held at its checkpoint while touching a hazard is not spared by
// the hold: it dies as soon as play starts, since the contact stays.
TEST_F(CubeScene, AHazardTouchedBeforePlayStartsKillsWhenItStarts) {
    Engine::Collision2D touch = RunningCubeTouchingASpike();
    int deaths = 0;
    EventsConfig::AddGameoverEvent([&] { ++deaths; });
    GameConfig::gameOver = true;  // the respawn's hold
    sensor->OnCollisionEnter2D(touch);
    sensor->OnCollisionStay2D(touch);
    EXPECT_EQ(deaths, 0);
    EXPECT_FALSE(sensor->endgame);
    GameConfig::gameOver = false;  // play starts
    sensor->OnCollisionStay2D(touch);
    EXPECT_EQ(deaths, 1);
}

// Turned over where no ceiling is, a cube falls up for ever: once it has left the level's
// height it dies, instead of running on to the end far above it.
TEST_F(CubeScene, ACubeFallingUpWithNoCeilingDiesOnceItHasLeftTheLevel) {
    Floor(-5, 400);
    MakeCube({0, 0.5f, 0});
    StartRun();
    int deaths = 0;
    EventsConfig::AddGameoverEvent([&] { ++deaths; });
    cube->ChangeGravityDirection();
    Seconds(1);
    EXPECT_EQ(deaths, 0);
    EXPECT_GT(cube->transform().position().y, 20);
    Seconds(3);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(GameConfig::gameOver);
    EXPECT_NEAR(cube->transform().position().y, CharacterControlBase::kLevelTop, 5);
}

TEST_F(CubeScene, LandingSettlesTheBodyOntoTheFaceThatMatchesTheGround) {
    struct Case {
        const char* ground;
        float startAngle;
        float faceModulo90;  // the settled angle modulo 90
        float maxFrames;     // frames of settling at 600 degrees per second
    } cases[] = {{"flat", 170, 0, 1}, {"flat", 180, 0, 0}, {"slope", 10, 45, 4}};
    for (auto c : cases) {
        Restart();
        bool slope = std::string(c.ground) == "slope";
        if (slope)
            Polygon({{-4, -4}, {6, 6}, {6, -4}});
        else
            Floor(-5, 5);
        MakeCube({slope ? 1.0f : 0.0f, 3, 0});
        Frame();
        body->setGocQuay(c.startAngle);
        int landedAt = -1, settledAt = -1;
        for (int i = 0; i < 60; ++i) {
            Frame();
            if (landedAt < 0 && cube->grounded) landedAt = i;
            float mod = std::remainder(body->BodyAngle() - c.faceModulo90, 90.0f);
            if (landedAt >= 0 && settledAt < 0 && std::fabs(mod) < 0.01f) settledAt = i;
        }
        ASSERT_GE(landedAt, 0) << c.ground;
        ASSERT_GE(settledAt, 0) << c.ground << " " << c.startAngle << " ended at "
                                << body->BodyAngle();
        EXPECT_LE(settledAt - landedAt, c.maxFrames + 1) << c.ground << " " << c.startAngle;
        EXPECT_EQ(Bontu::MainGame::CharacterMath::IsRightAngle(body->BodyAngle()), !slope);
        if (!slope) {
            EXPECT_NEAR(std::remainder(body->BodyAngle() - 180.0f, 360.0f), 0, 0.01f);
        }
    }
}

TEST_F(CubeScene, ALowCeilingIsNoGroundSoAHeldInputJumpsOnlyFromTheFloor) {
    Floor(-5, 200);
    // A ceiling 1.8 above the floor, lower than a jump's top.
    for (float x = 3; x < 40; x += 1) Block(x + 0.5f, 1.8f + 0.5f);
    MakeCube({0, 0.5f, 0});
    StartRun();
    Seconds(0.3);
    ASSERT_TRUE(cube->grounded);
    int jumpsBefore = GameConfig::jumpCount;
    int jumps = 0;
    bool floorSinceJump = true;
    cube->AddOnRotate([&](bool jump, float) {
        if (!jump) return;
        ++jumps;
        // Every jump starts from the floor, never from a bump against the ceiling.
        EXPECT_TRUE(floorSinceJump)
            << "jump " << jumps << " at x " << cube->transform().position().x;
        floorSinceJump = false;
    });
    CharacterInput::ScriptPress();
    for (int i = 0; i < 60; ++i) {
        Frame();
        float x = cube->transform().position().x;
        if (x > 4 && x < 38 && cube->transform().position().y < 0.55f) floorSinceJump = true;
        if (x <= 4) floorSinceJump = true;
    }
    EXPECT_FALSE(GameConfig::gameOver);
    EXPECT_GE(GameConfig::jumpCount - jumpsBefore, 1);
    // Short hops of about 0.2 s under the ceiling; bumping it gave twice as many.
    EXPECT_LE(GameConfig::jumpCount - jumpsBefore, 6);
}

// A gap lower than the cube: running into it squashes the cube, which dies there rather
// than sinking into the floor; a gap it fits through lets it pass.
TEST_F(CubeScene, AGapLowerThanTheCubeKillsItInsteadOfPushingItIntoTheFloor) {
    struct Case {
        float gap;
        bool dies;
    } cases[] = {{0.55f, true}, {0.85f, true}, {1.1f, false}};
    for (auto c : cases) {
        Restart();
        Floor(-5, 60);
        // A low roof from x 6 to x 12: its underside is `gap` above the floor.
        for (float x = 6; x < 12; x += 1) Block(x + 0.5f, c.gap + 0.5f);
        MakeCube({0, 0.5f, 0});
        StartRun();
        float lowest = 1;
        for (int i = 0; i < 90 && !GameConfig::gameOver; ++i) {
            Frame();
            lowest = std::min(lowest, cube->transform().position().y);
        }
        EXPECT_EQ(GameConfig::gameOver, c.dies) << "gap " << c.gap;
        // Dead in the step it is squeezed, not pushed on into the floor (0.42 deep at 0.55).
        EXPECT_GT(lowest, 0.3f) << "gap " << c.gap << ": sank to " << lowest;
    }
}

}  // namespace CharacterTest
