/*
 * Dresses a menu character: draws two random palette colours, takes the glow and the skin records
 * from the player's data, puts on a random skin of the mode and then paints it. Missing data
 * shortens the work instead of stopping it with an error.
 */
#include "game/mainmenu/Avatar.h"

#include <string>

#include "engine/core/Random.h"
#include "game/config/CharacterModels.h"
#include "game/config/GameConfig.h"
#include "game/maingame/character/Avatar.h"
#include "game/maingame/character/CharacterSkin.h"
#include "game/model/GameManager.h"
#include "game/utilities/TryParseColor.h"

namespace Bontu::MainMenu {

BR_REGISTER_COMPONENT(Bontu::MainMenu::Avatar)

namespace {
// A missing palette or an index outside it gives a default colour, so an index drawn from an empty
// palette is harmless. Entries are stored without the leading # that the parser is given.
Engine::Color Palette(int index) {
    const auto& data = Config::GameConfig::characterModelData;
    if (!data || index < 0 || index >= static_cast<int>(data->colors.size())) return {};
    return Utilities::TryParseColor::ParseColor("#" + data->colors[static_cast<size_t>(index)]);
}
int PaletteSize() {
    const auto& data = Config::GameConfig::characterModelData;
    return data ? static_cast<int>(data->colors.size()) : 0;
}
}  // namespace

void Avatar::Start() {
    if (!skeleton) skeleton = GetComponent<Engine::SkeletonAnimation>();
    SetUpAvatar();
}

void Avatar::SetUpAvatar() {
    // The two draws are independent, so both colours can come out the same.
    const Engine::Color c1 = Palette(Engine::Random::Range(0, PaletteSize()));
    const Engine::Color c2 = Palette(Engine::Random::Range(0, PaletteSize()));
    const auto& chosen = Model::GameManager::Instance().characterData;
    const Engine::Color g = Palette(chosen.glow);
    const int mode = static_cast<int>(characterType);
    if (mode < 0 || mode > 6) return;
    auto* s = skeleton.get();
    if (!s) return;
    // A mode without a record keeps the skin it has and can still be painted below.
    if (mode < static_cast<int>(chosen._characters.size())) {
        const auto& record = chosen._characters[static_cast<size_t>(mode)];
        MainGame::CharacterSkin::Wear(
            s->skeleton(),
            record.name + "_" + std::to_string(Engine::Random::Range(1, record.length)));
    }
    auto* models = Config::CharacterModels::instance;
    if (!models) return;
    using Painter = MainGame::Avatar;
    // Modes 0 to 4 share one set of model entries, while robot (5) and spider (6) have their own.
    if (mode <= 4)
        Painter::SetColor_1(s, models->glow, models->color_1, models->color_2, g, c1, c2);
    else if (mode == 5)
        Painter::SetColor_2(s, models->robot_glow, models->robot_color1, models->robot_color2, g,
                            c1, c2);
    else
        Painter::SetColor_2(s, models->spider_glow, models->spider_color1, models->spider_color2, g,
                            c1, c2);
}

}  // namespace Bontu::MainMenu
