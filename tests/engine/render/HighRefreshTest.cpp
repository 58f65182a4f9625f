// On a 144 Hz display, a body with interpolation is drawn at its blended pose in every
// frame, moving evenly, though its physics pose moves only at each 50 Hz step.
#include "RenderFixture.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

class HighRefreshTest : public RenderFixture {};

TEST_F(HighRefreshTest, AnInterpolatedBodyMovesInEveryFrameAt144Hz) {
    MakeCamera();
    auto* o = World::Get().CreateObject("Body");
    o->AddComponent<SpriteRenderer>()->SetSprite("Atlases/test/white");
    auto* body = o->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    body->interpolation = RigidbodyInterpolation2D::Interpolate;
    const float speed = 7.2f;
    const double dt = 1.0 / 144;
    World::Get().Frame(dt);
    body->SetVelocity({speed, 0});
    float lastDrawn = 0, lastPhysics = 0;
    int physicsMoves = 0;
    for (int i = 0; i < 300; ++i) {
        World::Get().Frame(dt);
        float drawn = RenderTransforms::Drawn(o).Point({0, 0, 0}).x;
        float physics = o->transform().position().x;
        if (i >= 10) {
            // Each frame shows a frame's worth of motion, never a repeat or a jump.
            ASSERT_NEAR(drawn - lastDrawn, speed * dt, 0.02f * speed * dt) << "frame " << i;
            physicsMoves += physics != lastPhysics;
        }
        lastDrawn = drawn;
        lastPhysics = physics;
    }
    // The physics pose itself changed in only about 50 of every 144 frames.
    EXPECT_LT(physicsMoves, 290 * 60 / 144);
}
