/*
 * Picks the engine's Info output while its log is enabled, a file-only write otherwise.
 */
#include "game/services/ServicesLog.h"

#include "engine/core/Log.h"

namespace Bontu::Services {
void Log(std::string_view message) {
    if (Engine::Log::Enabled())
        Engine::Log::Info(message);
    else
        Engine::Log::FileOnly("info", message);
}
}  // namespace Bontu::Services
