/*
 * Sets coin sprites from a count; a count beyond the row lights every set image.
 */
#include "game/gameui/Coin.h"

namespace Bontu::GameUI {

BR_REGISTER_COMPONENT(Bontu::GameUI::Coin)

void Coin::Show(int collected) {
    for (size_t i = 0; i < coin.size(); ++i)
        if (coin[i]) coin[i]->sprite = static_cast<int>(i) < collected ? onCoin : offCoin;
}

}  // namespace Bontu::GameUI
