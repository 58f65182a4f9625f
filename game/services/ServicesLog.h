#pragma once
// The services managers' messages: to the console while the engine log is on, and to
// the log file always, so a player's log tells what the ads and services did.
#include <string_view>

namespace Bontu::Services {
void Log(std::string_view message);
}
