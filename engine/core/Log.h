#pragma once
// The engine log: diagnostic lines to standard error, with a global off switch.
#include <string>
#include <string_view>

namespace Engine::Log {

void SetEnabled(bool on);
bool Enabled();
void Info(std::string_view message);
void Warning(std::string_view message);
// Errors about bad data are always printed, even with the log switched off.
void Error(std::string_view message);

}  // namespace Engine::Log
