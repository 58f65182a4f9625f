#pragma once
// Splits play into the character and a mirrored twin with reversed gravity (IN), or
// merges the two back into the one that entered (OUT).
#include "game/maingame/portal/PortalControlBase.h"

namespace Bontu::MainGame {

class DualPortal : public PortalControlBase {
public:
    BR_COMPONENT(DualPortal, PortalControlBase)

protected:
    void Apply(CharacterControlBase& character) override;
    const char* Kind() const override { return "dual"; }

private:
    void Split(CharacterControlBase& character);
    void Merge(CharacterControlBase& character);
};

// The camera on the main character at the band's height when the band is a closed
// corridor, free otherwise.
void PointCameraAtBand();

}  // namespace Bontu::MainGame
