// Every portal template of the packaged data loads, is a trigger on the trigger layer and
// carries the portal it is named for, with the variant or mode its piece relies on.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/maingame/portal/ChangeCharaterPortal.h"
#include "game/maingame/portal/GravityPortal.h"
#include "game/maingame/portal/PortalControlBase.h"

namespace {

using namespace Bontu::MainGame;

// Walks one table of seventeen rows: each template is loaded, instantiated and matched to the type
// name and number its row gives. The objects of all rows pile up in the world until the reset at
// the end.
TEST(PortalTemplates, EachCarriesItsPortal) {
    Engine::World::Get().Reset();
    Engine::Resources::SetDataRoot(BR_PACKAGED_DATA);
    struct Case {
        const char* name;
        const char* type;
        int value;  // the mode of a mode portal, the variant (PORTALMODE) of the others
    } cases[] = {{"CubePortal", "ChangeCharaterPortal", 0},
                 {"ShipPortal", "ChangeCharaterPortal", 1},
                 {"BallPortal", "ChangeCharaterPortal", 2},
                 {"UfoPortal", "ChangeCharaterPortal", 3},
                 {"WavePortal", "ChangeCharaterPortal", 4},
                 {"RobotPortal", "ChangeCharaterPortal", 5},
                 {"SpiderPortal", "ChangeCharaterPortal", 6},
                 {"GravityDown", "GravityPortal", 0},
                 {"GravityUp", "GravityPortal", 1},
                 {"SizeMini", "SizePortal", 0},
                 {"SizeNormal", "SizePortal", 1},
                 {"MirrorOn", "MirrorPortal", 0},
                 {"MirrorOff", "MirrorPortal", 1},
                 {"DualOn", "DualPortal", 0},
                 {"DualOff", "DualPortal", 1},
                 {"TeleportIn", "TeleportationPortalA", 0},
                 {"TeleportOut", "TeleportationPortalB", 1}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto t = Engine::Resources::LoadTemplate(std::string("Blocks/Portals/") + c.name, &error);
        // A fatal failure here ends the whole test, so the rows after it go unchecked and the
        // closing reset is skipped.
        ASSERT_TRUE(t) << error;
        Engine::GameObject* o = t->Instantiate();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->layer, Engine::Layers::NameToLayer("Trigger"));
        auto* box = o->GetComponent<Engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        EXPECT_NE(o->GetComponentInChildren<Engine::SpriteRenderer>(), nullptr);
        // No row uses -1, and an empty type matches no row either, so a template with none of the
        // three components looked up below fails both comparisons.
        int value = -1;
        std::string type;
        if (auto* m = o->GetComponent<Bontu::GameUI::ChangeCharaterPortal>()) {
            value = static_cast<int>(m->portal);
            type = m->Type().name;
        } else if (auto* g = o->GetComponent<GravityPortal>()) {
            value = static_cast<int>(g->portalMode);
            type = g->Type().name;
        } else if (auto* p = o->GetComponent<PortalControlBase>()) {
            // The lookup by base class finds the size, mirror, dual and teleportation portals, and
            // Type() still names the concrete class, which is what tells SizePortal from
            // MirrorPortal when both carry 0.
            value = static_cast<int>(p->portalMode);
            type = p->Type().name;
        }
        // Keeps what follows the last colon: a name such as A::SizePortal gives SizePortal.
        // Without a colon rfind returns npos, and npos + 1 wraps to 0, so the whole name is
        // compared.
        EXPECT_EQ(type.substr(type.rfind(':') + 1), c.type) << type;
        EXPECT_EQ(value, c.value);
    }
    Engine::World::Get().Reset();
}

}  // namespace
