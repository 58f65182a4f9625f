/*
 * Passes the store page's address to LinkOpener to be opened.
 */
#include "game/gameui/Rate.h"

#include "game/utilities/LinkOpener.h"

BR_REGISTER_COMPONENT(Rate)

void Rate::OpenAppOnGooglePlay() {
    Bontu::Utilities::LinkOpener::Open(Bontu::Utilities::LinkOpener::StorePage());
}
