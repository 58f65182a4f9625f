// The spider in a corridor: a press on ground launches it to the opposite surface with
// gravity reversed, its body hidden on the way and shown when its feet find ground.
#include "game/maingame/character/ColliderCheck.h"
#include "game/maingame/character/Spider.h"
#include "game/maingame/character/SpiderCharacter.h"
#include "tests/game/maingame/character/ModeFixture.h"

namespace CharacterTest {

class SpiderScene : public ModeScene {
protected:
    void Ready(float height = 8) {
        Corridor(-5, 200, height);
        spider = MakeMode<SpiderCharacter>(6, {0, 0.5f, 0});
        ASSERT_NE(spider, nullptr);
        body = spider->gameObject()->GetComponentInChildren<Spider>();
        probe = spider->gameObject()->GetComponentInChildren<CheckCollider>();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(probe, nullptr);
        StartRun();
        Seconds(0.3);
        ASSERT_TRUE(spider->grounded);
    }
    float Gravity() const { return spider->character->current.gravity; }
    SpiderCharacter* spider = nullptr;
    Spider* body = nullptr;
    CheckCollider* probe = nullptr;
};

TEST_F(SpiderScene, APressSnapsItToTheOppositeSurfaceHiddenOnTheWay) {
    for (float height : {8.0f, 9.0f}) {
        Restart();
        Ready(height);
        EXPECT_TRUE(probe->onGround);
        EXPECT_TRUE(body->bodyShown());
        float g = Gravity();
        int jumps = GameConfig::jumpCount;
        Tap();
        EXPECT_FLOAT_EQ(Gravity(), -g);
        EXPECT_LT(spider->transform().localScale().y, 0) << "drawn upside down";
        EXPECT_EQ(GameConfig::jumpCount, jumps + 1);
        // Hidden from the frame after the launch until its feet touch the ceiling.
        bool shownOnTheWay = false;
        double took = -1, start = Now();
        for (int i = 0; i < 60 && took < 0; ++i) {
            Frame();
            if (probe->onGround)
                took = Now() - start;
            else
                shownOnTheWay = shownOnTheWay || body->bodyShown();
        }
        EXPECT_FALSE(shownOnTheWay) << height;
        EXPECT_GT(took, 0.2) << height;
        EXPECT_LT(took, 0.4) << height;
        EXPECT_TRUE(body->bodyShown());
        Frames(2);
        EXPECT_TRUE(spider->grounded);
        EXPECT_NEAR(Y(), height - 0.5f, 0.05f);
        EXPECT_FALSE(GameConfig::gameOver);
    }
}

TEST_F(SpiderScene, OnePressIsOneLaunchAndAnAirPressWaitsForGround) {
    Ready();
    // Held: one launch, then nothing more while it stays held.
    CharacterInput::ScriptPress();
    Seconds(1.0);
    EXPECT_LT(Gravity(), 0);
    EXPECT_NEAR(Y(), 7.5f, 0.05f);
    CharacterInput::ScriptRelease();
    Frame();
    // Pressed in the air (just after a launch) and held: it launches again on landing.
    Tap();
    Frames(3);
    ASSERT_FALSE(spider->grounded);
    CharacterInput::ScriptPress();
    float g = Gravity();
    UntilGrounded(1.0);
    Seconds(0.1);
    EXPECT_FLOAT_EQ(Gravity(), -g) << "the pending press launched it on landing";
    CharacterInput::ScriptRelease();
}

TEST_F(SpiderScene, TheFeetProbeFindsGroundOnlyWithinItsBox) {
    // The probe moved by hand around a floor: it reports each change once.
    Ready();
    ASSERT_TRUE(probe->onGround);
    std::vector<bool> reports;
    spider->AddColliderCheckEvent([&](bool g) { reports.push_back(g); });
    struct Case {
        float feetY;
        bool ground;
    } cases[] = {{0.0f, true}, {0.04f, true}, {0.2f, false}, {-0.3f, true}, {3.0f, false}};
    float x = probe->transform().position().x;
    for (auto c : cases) {
        probe->transform().SetPosition({x, c.feetY, 0});
        probe->Update();
        EXPECT_EQ(probe->onGround, c.ground) << "feet at " << c.feetY;
    }
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
}

}  // namespace CharacterTest
