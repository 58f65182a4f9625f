/*
 * Turns portal pieces into placements whose component overrides are JSON text. ReadPortalTemplate
 * has to run first, since the mode or entrance flag it stores in the Piece decides what
 * PlacePortal writes. PlacePortal also records teleports in level.teleports, and CheckTeleports
 * matches entrances to exits from that list, so it belongs after the last line is placed. Problems
 * leave through a returned string, the fail callback or the diagnostics list, depending on the
 * function.
 */
#include "Portals.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Text.h"
#include "game/maingame/portal/PortalCorridor.h"

namespace LevelC {

namespace {

// Two decimals are what the corridor rule keeps.
std::string Num2(float v) {
    char text[32];
    // Values that would round to zero are printed as plain 0, because a small negative such as
    // -0.004 would otherwise come out as -0.00.
    std::snprintf(text, sizeof text, "%.2f", std::fabs(v) < 5e-3f ? 0.0f : v);
    return text;
}

// The height the game camera shows, and the default marker height of a closed corridor
// that would not fit in it: 10 blocks floor to ceiling (h + 2.5).
constexpr float kViewHeight = 11;
constexpr float kFittingH = 7.5f;

}  // namespace

std::string ReadPortalTemplate(const nlohmann::json& templ, Piece& piece) {
    switch (piece.kind) {
        case PieceKind::ModePortal: {
            const auto* c = FindComponent(templ, "ChangeCharaterPortal");
            if (!c) return "a mode portal's template needs a ChangeCharaterPortal";
            // A component without an integer "portal" field counts as mode 0; the range check
            // below then matters only for values the template states.
            piece.mode = c->contains("portal") && (*c)["portal"].is_number_integer()
                             ? (*c)["portal"].get<int>()
                             : 0;
            if (piece.mode < 0 || piece.mode > 6)
                return "the mode portal switches to an unknown mode " + std::to_string(piece.mode);
            return "";
        }
        case PieceKind::Teleport:
            // A template holding both components counts as an entrance, because A is looked up
            // first.
            if (FindComponent(templ, "TeleportationPortalA")) {
                piece.teleportEntry = true;
            } else if (FindComponent(templ, "TeleportationPortalB")) {
                piece.teleportEntry = false;
            } else {
                return "a teleport's template needs a TeleportationPortalA (entrance) or "
                       "TeleportationPortalB (exit)";
            }
            return "";
        default:
            return "";
    }
}

bool IsPortalKind(PieceKind kind) {
    return kind == PieceKind::Portal || kind == PieceKind::ModePortal ||
           kind == PieceKind::Teleport;
}

bool PortalTakesOption(PieceKind kind, const std::string& key) {
    if (kind == PieceKind::ModePortal) return key == "floor" || key == "h";
    if (kind == PieceKind::Teleport) return key == "group";
    return false;
}

bool PlacePortal(const Piece& piece, const std::map<std::string, std::string>& options, float y,
                 float top, Placement& placement, Level& level,
                 const std::function<void(const std::string&)>& fail) {
    auto option = [&](const char* key) -> const std::string* {
        auto it = options.find(key);
        return it == options.end() ? nullptr : &it->second;
    };
    if (piece.kind == PieceKind::Teleport) {
        const std::string* text = option("group");
        float g = 0;
        if (!text) {
            fail("'" + piece.name + "' needs its group: 'group=N'");
            return false;
        }
        if (!ParseNumber(*text, g, 1e6) || g != std::floor(g) || g < 0 || g > 1e6f) {
            fail("bad value for 'group': '" + *text + "' (a whole number, 0 or more)");
            return false;
        }
        int group = static_cast<int>(g);
        // The mark copies placement.line, so the caller must have set it before this call for
        // CheckTeleports to report the right line.
        level.teleports.push_back({group, piece.teleportEntry, placement.line});
        placement.componentsJson =
            std::string("[{\"type\":\"") +
            (piece.teleportEntry ? "TeleportationPortalA" : "TeleportationPortalB") +
            "\",\"groupId\":" + std::to_string(group) + "}]";
        return true;
    }
    // A plain portal has no options to apply, so its placement is left as it came.
    if (piece.kind != PieceKind::ModePortal) return true;

    auto size = Bontu::GameUI::CorridorSizeFor(piece.mode);
    // A closed corridor holds the camera still, so by default it must fit in the view.
    bool tooTall = size.lock_y && size.h + 2 * Bontu::GameUI::kCorridorMargin > kViewHeight;
    // Only the default is shortened. An h given in the source replaces it below even when it is
    // taller than the view, and then answers only to the corridor checks that follow.
    float h = tooTall ? kFittingH : size.h, floor = 0;
    // Pairs each key with the local it fills. An option that is absent leaves the default in
    // place.
    for (auto [key, to] : {std::pair{"h", &h}, std::pair{"floor", &floor}})
        if (const std::string* text = option(key))
            if (!ParseNumber(*text, *to, 1e6)) {
                fail("bad value for '" + std::string(key) + "': '" + *text + "'");
                return false;
            }
    if (!(h > 0)) {
        fail("impossible corridor: its height h must be more than 0");
        return false;
    }
    auto c = Bontu::GameUI::CorridorAt(Bontu::GameUI::CentreForFloor(floor, h), h, size.lock_y);
    char where[200];
    std::snprintf(where, sizeof where, "floor %.2f to ceiling %.2f", c.limitYMin, c.limitYMax);
    if (c.limitYMin < -1 || c.limitYMax > top) {
        fail(std::string("impossible corridor: ") + where + " leaves the map's heights (-1 to " +
             Num2(top) + ")");
        return false;
    }
    // The new character appears where the old one passes the portal: in the corridor.
    float bottom = y, portalTop = y + piece.height;
    // The tolerance of 0.001 lets a portal that just touches the floor or ceiling pass despite
    // float rounding. With limits 0 to 10, a portal 3 high at y 2 spans 2 to 5 and fits, while at
    // y 8 it reaches 11 and is refused.
    if (bottom < c.limitYMin - 1e-3f || portalTop > c.limitYMax + 1e-3f) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "impossible corridor: the portal (y %.2f to %.2f) is not inside its "
                      "corridor (%s)",
                      bottom, portalTop, where);
        fail(text);
        return false;
    }
    placement.componentsJson =
        "[{\"type\":\"ChangeCharaterPortal\",\"groundFix\":{\"limitYMin\":" + Num2(c.limitYMin) +
        ",\"fixedPosition\":" + Num2(c.fixedPosition) + ",\"limitYMax\":" + Num2(c.limitYMax) +
        ",\"lock_y\":" + (c.lock_y ? "true" : "false") + "}}]";
    return true;
}

void CheckTeleports(const Level& level, const std::string& file, std::vector<Diagnostic>& diags) {
    for (const auto& entry : level.teleports) {
        if (!entry.entry) continue;
        bool found = false;
        // The whole list is searched, so an exit may stand before or after its entrance. Several
        // entrances may share one exit, and an exit without an entrance is not reported.
        for (const auto& exit : level.teleports) found |= !exit.entry && exit.group == entry.group;
        if (!found)
            diags.push_back(
                {file, entry.line,
                 "teleport entrance of group " + std::to_string(entry.group) +
                     " has no exit: add 'teleport-out group=" + std::to_string(entry.group) + "'"});
    }
}

}  // namespace LevelC
