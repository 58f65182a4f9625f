// Sizes and places beyond the documented limits: templates refuse them with the file
// and the place, and physics leaves out what code makes too large or moves too far.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Template.h"

using namespace Engine;

class LimitsTest : public PhysicsTesting::PhysicsTest {};

TEST_F(LimitsTest, TemplatesRefuseCollidersAndPlacesBeyondTheLimits) {
    struct Case {
        const char* object;
        const char* place;
    };
    const Case cases[] = {
        {R"({"components": [{"type": "BoxCollider2D", "size": [1000000, 1]}]})",
         "/children/1/components/0: box collider spans 1e+06 x 1 units"},
        {R"({"components": [{"type": "BoxCollider2D", "size": [1, 2147483648]}]})",
         "/children/1/components/0: box collider spans 1 x 2.14748e+09 units"},
        {R"({"components": [{"type": "CircleCollider2D", "radius": 600}]})",
         "/children/1/components/0: circle collider spans 1200 x 1200 units"},
        {R"({"components": [{"type": "EdgeCollider2D", "points": [[0, 0], [5000, 0]]}]})",
         "/children/1/components/0: edge collider spans 5000 x 0 units"},
        {R"({"components": [{"type": "BoxCollider2D", "offset": [200000, 0]}]})",
         "/children/1/components/0: box collider reaches beyond the world's limit"},
        {R"({"position": [2147483648, 0.5], "components": [{"type": "BoxCollider2D"}]})",
         "/children/1/position: beyond the world's limit of ±100000"},
        {R"({"position": [0, -1e9]})", "/children/1/position: beyond the world's limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        std::string text =
            std::string(R"({"name": "Map", "children": [{"name": "Fine"}, )") + c.object + "]}";
        std::string error;
        EXPECT_EQ(Template::Parse(text, "Maps/Map_Big", &error), nullptr);
        EXPECT_NE(error.find("Maps/Map_Big"), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
    // At the limits themselves everything is accepted.
    std::string error;
    EXPECT_NE(Template::Parse(R"({"children": [{"position": [100000, -100000], "components":
                  [{"type": "BoxCollider2D", "size": [1000, 1000]}]}]})",
                              "Maps/Map_Edge", &error),
              nullptr)
        << error;
}

// Code can still scale or move a collider past the limits: it is left out of physics
// (with a message) instead of filling the level grid.
TEST_F(LimitsTest, PhysicsLeavesOutShapesThatCodeTakesBeyondTheLimits) {
    auto* wide = Block("Wide", {0, 0}, {10, 1});
    auto* far = Block("Far", {50, 0});
    Step();
    ASSERT_TRUE(Physics2D::OverlapPoint({4, 0}));
    wide->transform().SetLocalScale({1e6f, 1, 1});
    far->transform().SetPosition({2147483648.0f, 0, 0});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({2147483648.0f, 5}, {0, -1}, 10).collider, nullptr);
    // Back within the limits, both take part again.
    wide->transform().SetLocalScale({1, 1, 1});
    far->transform().SetPosition({50, 0, 0});
    Step(3);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), wide);
    EXPECT_EQ(Physics2D::OverlapPoint({50, 0}), far);
}
