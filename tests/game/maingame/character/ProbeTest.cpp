// The rays the character casts to find the ground under it and ahead of it.
#include <cmath>

#include "tests/game/maingame/character/CharacterFixture.h"

namespace CharacterTest {

class Probes : public CharacterScene {
protected:
    // A cube that has started, at rest on a floor ending far to the right.
    void StartedCube() {
        Floor(-5, 5);
        MakeCube({0, 0.5f, 0});
        Frame();
    }
    // Puts the cube's centre at p without a physics step.
    void Place(Vec2 p) {
        run->transform().SetPosition({p.x, p.y, 0});
        cube->transform().SetLocalPosition({0, 0, 0});
    }
};

TEST_F(Probes, HeadWallPointNeedsAVerticalSolidFacePushedIntoByMoreThanTheMargin) {
    struct Case {
        const char* wall;
        float depth;  // how far the cube's front edge is inside the wall's face at x = 10
        bool expected;
    } cases[] = {
        {"vertical", 0.3f, true}, {"vertical", 0.1f, false}, {"vertical", -0.2f, false},
        {"tilted", 0.3f, false},  {"trigger", 0.3f, false},
    };
    for (auto c : cases) {
        Restart();
        StartedCube();
        std::string kind = c.wall;
        if (kind == "tilted")
            Polygon({{10, 0}, {10.3f, 4}, {12, 4}, {12, 0}});
        else
            Block(11, 2, {2, 4}, "ground", "ground", kind == "trigger");
        Place({10 - 0.5f + c.depth, 0.5f});
        EXPECT_EQ(run->HasHeadWallPoint(), c.expected) << c.wall << " " << c.depth;
    }
}

TEST_F(Probes, HeadWallPointWithoutACharacterIsFalse) {
    Block(1, 0.5f, {1, 1});
    auto* root = Engine::World::Get().CreateObject("Player");
    auto* lone = root->AddComponent<CharacterRun>();
    Frame();
    EXPECT_FALSE(lone->HasHeadWallPoint());
    EXPECT_EQ(lone->GetNormalVect(), lone->GetUp());
}

TEST_F(Probes, RunNormalIsTheGroundUnderTheCubeOrItsUpAxis) {
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* ground;
        Vec2 centre;
        Vec2 expected;
    } cases[] = {
        {"floor", {0, 0.5f}, {0, 1}},
        {"slope", {7.5f, 2.4f}, {-s, s}},  // the front probe finds the slope first
        {"none", {0, 6}, {0, 1}},
    };
    for (auto c : cases) {
        Restart();
        StartedCube();
        if (std::string(c.ground) == "slope") Polygon({{6, 0}, {9, 0}, {9, 3}});
        Place(c.centre);
        Vec2 n = run->GetNormalVect();
        EXPECT_NEAR(n.x, c.expected.x, 1e-3) << c.ground;
        EXPECT_NEAR(n.y, c.expected.y, 1e-3) << c.ground;
    }
}

TEST_F(Probes, CubeNormalFollowsTheSlopeItClimbs) {
    Floor(-5, 40);
    Polygon({{6, 0}, {9, 0}, {9, 3}});
    for (float x = 9; x < 40; x += 1) Block(x + 0.5f, 1.5f, {1, 3});
    MakeCube({0, 0.5f, 0});
    StartRun();
    Seconds(0.2);
    EXPECT_NEAR(cube->upVectorNow().y, 1, 1e-3);
    bool sawSlope = false, tilted = false;
    for (int i = 0; i < 40; ++i) {
        Frame();
        Vec2 up = cube->upVectorNow();
        sawSlope = sawSlope || (std::fabs(up.x + std::sqrt(0.5f)) < 1e-3 && up.y > 0.7f);
        // The body lies on the slope's face while it climbs.
        tilted = tilted || std::fabs(std::remainder(body->BodyAngle() - 45.0f, 90.0f)) < 0.01f;
    }
    EXPECT_TRUE(sawSlope);
    EXPECT_TRUE(tilted);
    EXPECT_FALSE(GameConfig::gameOver);
    // On top again: flat, and the body settled on a face.
    Seconds(0.5);
    EXPECT_NEAR(cube->upVectorNow().y, 1, 1e-3);
    EXPECT_NEAR(std::remainder(body->BodyAngle(), 90.0f), 0, 0.01f);
}

TEST_F(Probes, CheckOutGroundMeasuresTheGroundAheadAndBelow) {
    // Along the probe's direction the floor is `along` units away from the sensor.
    const float perUnitHeight = std::sqrt(0.7f * 0.7f + 1.3f * 1.3f) / 1.3f;
    struct Case {
        float along;  // < 0: no ground at all
        bool reversed;
        bool expected;
        float dis;
    } cases[] = {
        {1.40f, false, false, 0},   {1.60f, false, true, 1.60f}, {-1, false, false, 4},
        {1.60f, true, true, 1.60f}, {1.40f, true, false, 0},
    };
    for (auto c : cases) {
        Restart();
        StartedCube();
        Vec2 centre{20, 30};
        if (c.along > 0) {
            float h = c.along / perUnitHeight;
            // A wide block whose near face lies h below (or above, reversed) the sensor.
            float y = c.reversed ? centre.y + h + 0.5f : centre.y - h - 0.5f;
            Block(centre.x + 5, y, {20, 1});
        }
        if (c.reversed) cube->ChangeGravityDirection();
        Place(centre);
        EXPECT_EQ(sensor->CheckOutGround(), c.expected)
            << c.along << (c.reversed ? " reversed" : "");
        EXPECT_NEAR(sensor->dis, c.dis, 1e-3) << c.along;
    }
}

TEST_F(Probes, GravityAndJumpFollowTheMovementData) {
    StartedCube();
    auto* rb = cube->GetRigidbody();
    float g = cube->character->current.gravity;
    EXPECT_FLOAT_EQ(rb->gravityScale, g);
    cube->ChangeGravityDirection();
    EXPECT_FLOAT_EQ(rb->gravityScale, -g);
    cube->SetDirection();
    EXPECT_LT(cube->transform().localScale().y, 0);
    cube->Jump(10);
    EXPECT_FLOAT_EQ(cube->YVelocity(), -10);
    cube->ChangeGravityDirection();
    cube->SetDirection();
    EXPECT_FLOAT_EQ(rb->gravityScale, g);
    EXPECT_GT(cube->transform().localScale().y, 0);
    cube->SetVelocity({3, -4, 0});
    EXPECT_FLOAT_EQ(cube->GetVelocity().y, 0);
    EXPECT_FALSE(cube->isSmall());
}

}  // namespace CharacterTest
