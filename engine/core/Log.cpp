#include "engine/core/Log.h"

#include <cstdio>

namespace Engine::Log {
namespace {
bool gEnabled = true;
void Print(const char* level, std::string_view m) {
    std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(m.size()), m.data());
}
}  // namespace

void SetEnabled(bool on) { gEnabled = on; }
bool Enabled() { return gEnabled; }
void Info(std::string_view m) {
    if (gEnabled) Print("info", m);
}
void Warning(std::string_view m) {
    if (gEnabled) Print("warning", m);
}
void Error(std::string_view m) { Print("error", m); }

}  // namespace Engine::Log
