// The robot on a floor: the hop's height follows the length of the press up to 0.17 s
// of boost, one press is one jump, and a boost starts only from the ground.
#include <map>

#include "game/maingame/character/Robot.h"
#include "game/maingame/character/RobotCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class RobotScene : public ModeScene {
protected:
    void Ready(float floorEnd = 200) {
        Floor(-5, floorEnd);
        robot = MakeMode<RobotCharacter>(5, {0, 0.5f, 0});
        ASSERT_NE(robot, nullptr);
        StartRun();
        Seconds(0.3);
        ASSERT_TRUE(robot->grounded);
    }
    // Height of one hop from the floor for a press held `hold` seconds.
    float Hop(double hold) {
        float start = Y(), top = start;
        CharacterInput::ScriptPress();
        double t = Now();
        while (Now() - t < hold - kFrame / 2) {
            Frame();
            top = std::max(top, Y());
        }
        CharacterInput::ScriptRelease();
        for (int i = 0; i < 90; ++i) {
            Frame();
            top = std::max(top, Y());
        }
        return top - start;
    }
    RobotCharacter* robot = nullptr;
};

TEST_F(RobotScene, TheHopGrowsWithTheHoldUpTo017Seconds) {
    std::map<double, float> height;
    for (double hold : {0.05, 0.1, 0.17, 0.3, 0.6}) {
        Restart();
        Ready();
        height[hold] = Hop(hold);
        EXPECT_TRUE(robot->grounded) << hold;
    }
    EXPECT_LT(height[0.05], height[0.1]);
    EXPECT_LT(height[0.1], height[0.17]);
    // Past the longest boost the height no longer grows.
    EXPECT_NEAR(height[0.3], height[0.6], 0.01f);
    EXPECT_LE(height[0.17], height[0.3] + 0.01f);
    // A short tap hops about one block, a full boost about three.
    EXPECT_GT(height[0.05], 0.6f);
    EXPECT_LT(height[0.05], 1.4f);
    EXPECT_GT(height[0.6], 2.6f);
    EXPECT_LT(height[0.6], 3.4f);
}

TEST_F(RobotScene, OnePressIsOneJumpAndHoldingDoesNotBoostAgainOnLanding) {
    Ready();
    int jumps = GameConfig::jumpCount;
    CharacterInput::ScriptPress();
    Seconds(1.5);
    // Held through the landing: the boost ran out and needs a release first.
    EXPECT_EQ(GameConfig::jumpCount, jumps + 1);
    EXPECT_TRUE(robot->grounded);
    CharacterInput::ScriptRelease();
    Frame();
    EXPECT_GT(Hop(0.1), 0.5f);
    EXPECT_EQ(GameConfig::jumpCount, jumps + 2);
}

TEST_F(RobotScene, NoBoostAfterRunningOffAnEdge) {
    // A ledge ending at x 4 over a floor three blocks lower.
    Floor(-5, 4);
    for (float x = 4; x < 60; x += 1) Block(x + 0.5f, -3.5f);
    robot = MakeMode<RobotCharacter>(5, {0, 0.5f, 0});
    ASSERT_NE(robot, nullptr);
    StartRun();
    ASSERT_GT(UntilGrounded(1.0), 0);
    while (robot->grounded && Now() < 3) Frame();
    Frames(3);
    ASSERT_FALSE(robot->grounded);
    int jumps = GameConfig::jumpCount;
    CharacterInput::ScriptPress();
    float vy = robot->YVelocity();
    Frames(4);
    EXPECT_EQ(GameConfig::jumpCount, jumps);
    EXPECT_LT(robot->YVelocity(), vy) << "still falling";
    CharacterInput::ScriptRelease();
}

}  // namespace CharacterTest
