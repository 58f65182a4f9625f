#pragma once
// The portal pieces of the level compiler: what their templates say they are, their
// options (a teleport's group, a mode portal's corridor) and the check that every
// teleport entrance has an exit.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace LevelC {

// Fills a portal piece from its template: the mode of a mode portal, whether a teleport
// is an entrance. Returns the problem, or "" when the template fits the piece's kind.
std::string ReadPortalTemplate(const nlohmann::json& templ, Piece& piece);

bool IsPortalKind(PieceKind kind);
// The options a portal piece of this kind takes besides dx and y.
bool PortalTakesOption(PieceKind kind, const std::string& key);

// Completes a portal placement from its options: the component overrides of a mode portal
// (its corridor) or a teleport (its group). `y` is the portal's bottom height, `top` the
// highest allowed height. Returns false after reporting through `fail`.
bool PlacePortal(const Piece& piece, const std::map<std::string, std::string>& options, float y,
                 float top, Placement& placement, Level& level,
                 const std::function<void(const std::string&)>& fail);

// Every teleport entrance needs an exit of its group in the same level.
void CheckTeleports(const Level& level, const std::string& file, std::vector<Diagnostic>& diags);

}  // namespace LevelC
