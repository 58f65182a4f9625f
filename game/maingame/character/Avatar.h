#pragma once
// A skeletal part of the character painted in the skin and the three colours the
// player chose for its mode; trail copies of it fade out and shrink away.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/config/CharacterType.h"

namespace Bontu::MainGame {

class Avatar : public Engine::Component {
public:
    Config::CHARACTER avatar = Config::CHARACTER::CUBE;
    Engine::Ref<Engine::SkeletonAnimation> skeleton;

    BR_COMPONENT(Avatar, Engine::Component, avatar, skeleton)

    void UpdateSkin();
    // One slot name per colour.
    static void SetColor_1(Engine::SkeletonAnimation* skeleton, const std::string& a,
                           const std::string& b, const std::string& c, Engine::Color glow,
                           Engine::Color color1, Engine::Color color2);
    // Lists of slot names per colour.
    static void SetColor_2(Engine::SkeletonAnimation* skeleton, const std::vector<std::string>& a,
                           const std::vector<std::string>& b, const std::vector<std::string>& c,
                           Engine::Color glow, Engine::Color color1, Engine::Color color2);
    // Fades out, shrinks and removes a trail copy.
    void Fade();

    // The palette colours the player chose (colour 1, colour 2, glow).
    struct Colors {
        Engine::Color color1, color2, glow;
    };
    static Colors ChosenColors();
    // Palette entry `index` ("#" + its text, parsed); the default colour outside the palette.
    static Engine::Color PaletteColor(int index);
};

}  // namespace Bontu::MainGame
