#pragma once
// The item pieces of the level compiler: jump pads and rings, speed changers (a level
// after one is placed at its speed), pointers with their angle and the secret coins
// with their number and look.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "LevelSource.h"

namespace LevelC {

// Fills an item piece from its template (and a speed changer's speed from the item
// configuration under templateRoot). Returns the problem, or "".
std::string ReadItemTemplate(const nlohmann::json& templ, const std::string& templateRoot,
                             Piece& piece);

// The options an item piece of this kind takes besides dx and y.
bool ItemTakesOption(PieceKind kind, const std::string& key);

// A clearer message than "unknown piece" for a colour an item does not come in, or "".
std::string UnknownItemMessage(const std::string& name, const PieceTable& pieces);

// Completes an item placement: a coin's number and look, a pointer's angle. Returns
// false after reporting through `fail`.
bool PlaceItem(const Piece& piece, const std::vector<std::string>& positional,
               const std::map<std::string, std::string>& options, Placement& placement,
               Level& level, const std::function<void(const std::string&)>& fail);

// Starts the speed of a speed changer placed at `beat` with its cell's left edge at
// `left`. False (reported) when pieces of later beats were already placed.
bool AddSpeedChange(const Piece& piece, float beat, float left, Level& level,
                    const std::function<void(const std::string&)>& fail);

}  // namespace LevelC
