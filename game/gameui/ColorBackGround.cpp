/*
 * Collects the configured level colours when enabled, then from FixedUpdate picks one at random at
 * intervals and has both background sprites change to it.
 */
#include "game/gameui/ColorBackGround.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/config/GameConfig.h"
#include "game/utilities/ObjectAnimator.h"
#include "game/utilities/TryParseColor.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::ColorBackGround)

void ColorBackGround::OnEnable() {
    // Starting timeMax ahead delays the first change: with timeMax 5, enabling at 10 s gives 15,
    // so it comes after 20 s, and later ones follow about 5 s apart.
    begintime = static_cast<float>(Engine::Time::time()) + timeMax;
    colorSample.clear();
    if (const auto& levels = Config::GameConfig::levelConfigData)
        for (const auto& level : levels->leveldata) {
            Engine::Color c = Utilities::TryParseColor::ParseColor(level.color);
            c.a = 1;
            colorSample.push_back(c);
        }
}

void ColorBackGround::FixedUpdate() {
    const float now = static_cast<float>(Engine::Time::time());
    if (now - begintime <= timeMax || colorSample.empty()) return;
    begintime = now;
    Engine::Color c = colorSample[static_cast<size_t>(
        Engine::Random::Range(0, static_cast<int>(colorSample.size())))];
    // Darkened to 65 percent, so a channel of 0.8 becomes 0.52; alpha stays full.
    c = {c.r * 0.65f, c.g * 0.65f, c.b * 0.65f, 1};
    auto& animator = Utilities::ObjectAnimator::instance();
    if (auto* s = bg_bot.get()) animator.SetColorSprite(s, c, timeChange);
    if (auto* s = bg_top.get()) animator.SetColorSprite(s, c, timeChange);
}

}  // namespace Bontu::GameUI
