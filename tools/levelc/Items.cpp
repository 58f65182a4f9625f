/*
 * Handles jump items, speed changers, pointers and secret coins at the two points where the
 * compiler meets them. While the piece table is loaded, ReadItemTemplate checks that a template
 * fits its kind and stores a speed changer's speed and trigger edge in the Piece. While a level is
 * compiled, PlaceItem fills in the placement, and AddSpeedChange appends to the level's speed
 * changes, which decide the x of later beats. Problems travel back as a returned text or through
 * `fail`; an empty text means there is none.
 */
#include "Items.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Text.h"

namespace LevelC {

namespace {

// Half the width of a character of normal size: its front meets a trigger this far
// ahead of its centre.
constexpr float kCharacterHalfWidth = 0.5f;

// A key that is missing or holds something other than an integer gives the fallback, so get is not
// asked to convert a type that would make it throw.
int IntField(const nlohmann::json& c, const char* key, int fallback) {
    return c.contains(key) && c[key].is_number_integer() ? c[key].get<int>() : fallback;
}

// The prefix includes its dash, so cutting it off a name leaves just the colour. `colours` is a
// fallback list, shown when the piece table holds no piece of the family.
struct Family {
    const char* prefix;
    const char* what;
    const char* colours;
};
const Family kFamilies[] = {
    {"pad-", "jump pad", "yellow, magenta, cyan, red"},
    {"ring-", "jump ring", "yellow, magenta, cyan, red, green, black"},
    {"speed-", "speed changer", "orange, blue, green, pink, red"},
    {"pointer-", "pointer", "green, magenta"},
};

}  // namespace

// Relies on piece.kind being set already. Kinds without a case return "", so the loader can call
// this for any piece that has a template.
std::string ReadItemTemplate(const nlohmann::json& templ, const std::string& templateRoot,
                             Piece& piece) {
    switch (piece.kind) {
        case PieceKind::Speed: {
            const auto* c = FindComponent(templ, "SpeedControl");
            if (!c) return "a speed changer's template needs a SpeedControl";
            // A SpeedControl without an integer speed counts as colour 1, which is blueSpeed in
            // the table below.
            int colour = IntField(*c, "speed", 1);
            static const char* const keys[] = {"orangeSpeed", "blueSpeed", "greenSpeed",
                                               "pinkSpeed", "redSpeed"};
            if (colour < 0 || colour > 4)
                return "the speed changer has an unknown colour " + std::to_string(colour);
            std::ifstream f(templateRoot + "/Datas/ItemData.json");
            std::stringstream text;
            text << f.rdbuf();
            // With exceptions turned off, bad JSON comes back as a discarded value. A file that
            // cannot be opened leaves the text empty, which is discarded as well, so both end in
            // the same message.
            auto items = nlohmann::json::parse(text.str(), nullptr, false);
            if (!f || items.is_discarded() || !items.is_object() || !items.contains("speeds") ||
                !items["speeds"].is_object() || !items["speeds"].contains(keys[colour]) ||
                !items["speeds"][keys[colour]].is_number())
                return std::string("no '") + keys[colour] + "' in Datas/ItemData";
            piece.runSpeed = items["speeds"][keys[colour]].get<float>();
            // Tested after the narrowing to float, so a number too small for a float, which
            // becomes 0, is refused too. AddSpeedChange divides by the speed in force, so 0 must
            // not get through.
            if (!(piece.runSpeed > 0)) return std::string("'") + keys[colour] + "' is not positive";
            // Where the character's front meets the trigger, from the cell's centre.
            float half = 0.5f;
            if (const auto* box = FindComponent(templ, "BoxCollider2D"))
                if (box->contains("size") && (*box)["size"].is_array() && !(*box)["size"].empty() &&
                    (*box)["size"][0].is_number())
                    half = (*box)["size"][0].get<float>() / 2;
            // Negative because it is measured leftwards from the centre: a box 0.4 wide gives
            // -0.2, and no usable size gives -0.5.
            piece.triggerLeft = -half;
            return "";
        }
        case PieceKind::Pointer:
            if (!FindComponent(templ, "PointerControl"))
                return "a pointer's template needs a PointerControl";
            return "";
        case PieceKind::CoinSlot:
            if (!FindComponent(templ, "SecretCoinControl"))
                return "a secret coin's template needs a SecretCoinControl";
            return "";
        case PieceKind::Item:
            if (!FindComponent(templ, "JumpingPad") && !FindComponent(templ, "JumpingRing"))
                return "an item's template needs a JumpingPad or a JumpingRing";
            return "";
        default:
            return "";
    }
}

bool ItemTakesOption(PieceKind kind, const std::string& key) {
    if (kind == PieceKind::Pointer) return key == "angle";
    if (kind == PieceKind::CoinSlot) return key == "look";
    return false;
}

// With pad-red as the only pad in the table, "pad-blue" gives "unknown colour 'blue' for a jump
// pad (red)". A name outside the families gives "", and the caller then uses its general message.
std::string UnknownItemMessage(const std::string& name, const PieceTable& pieces) {
    for (const auto& f : kFamilies) {
        std::string prefix = f.prefix;
        if (name.rfind(prefix, 0) != 0) continue;
        std::string known;
        for (const auto& [n, p] : pieces.pieces)
            if (n.rfind(prefix, 0) == 0)
                known += (known.empty() ? "" : ", ") + n.substr(prefix.size());
        return "unknown colour '" + name.substr(prefix.size()) + "' for a " + f.what + " (" +
               (known.empty() ? f.colours : known) + ")";
    }
    return "";
}

bool PlaceItem(const Piece& piece, const std::vector<std::string>& positional,
               const std::map<std::string, std::string>& options, Placement& placement,
               Level& level, const std::function<void(const std::string&)>& fail) {
    auto option = [&](const char* key) -> const std::string* {
        auto it = options.find(key);
        return it == options.end() ? nullptr : &it->second;
    };
    if (piece.kind == PieceKind::CoinSlot) {
        float f = 0;
        char* end = nullptr;
        if (positional.size() == 1) f = std::strtof(positional[0].c_str(), &end);
        int n = static_cast<int>(f);
        // Each part catches another mistake: "2x" leaves `end` on the x, and 2.5 is cut to 2,
        // which no longer equals it. `end` stays null unless there is exactly one word, so that
        // count is tested first.
        if (positional.size() != 1 || !end || *end || f != static_cast<float>(n) || n < 1 ||
            n > 3) {
            fail("a secret coin needs its number 1, 2 or 3");
            return false;
        }
        // emplace keeps an existing entry, so on a repeat it->second is still the line that gave
        // the coin first.
        auto [it, added] = level.coinLines.emplace(n, placement.line);
        if (!added) {
            fail("secret coin " + std::to_string(n) + " is given twice (first on line " +
                 std::to_string(it->second) + ")");
            return false;
        }
        placement.name = "SecretCoin_" + std::to_string(n);
        if (const std::string* look = option("look")) {
            if (*look != "gold" && *look != "silver") {
                fail("unknown coin look '" + *look + "' (gold or silver)");
                return false;
            }
            if (piece.templatePath.empty()) {
                fail("a coin slot without a template has no look");
                return false;
            }
            placement.componentsJson = std::string("[{\"type\":\"SecretCoinControl\",\"coin\":") +
                                       (*look == "gold" ? "0" : "1") + "}]";
        }
        return true;
    }
    if (!positional.empty()) {
        fail("unexpected '" + positional.front() + "'");
        return false;
    }
    if (piece.kind == PieceKind::Pointer) {
        const std::string* text = option("angle");
        if (!text) {
            fail("'" + piece.name +
                 "' needs its direction: 'angle=DEGREES' (0 is forwards, 90 up)");
            return false;
        }
        char* end = nullptr;
        double a = std::strtod(text->c_str(), &end);
        // A NaN compares false with 360, so it needs the isfinite test to be refused.
        if (text->empty() || *end || !std::isfinite(a) || std::fabs(a) > 360) {
            fail("bad value for 'angle': '" + *text + "' (degrees, -360 to 360)");
            return false;
        }
        placement.rotation = static_cast<float>(a);
    }
    return true;
}

bool AddSpeedChange(const Piece& piece, float beat, float left, Level& level,
                    const std::function<void(const std::string&)>& fail) {
    // An equal beat is allowed, since pieces on the changer's own beat keep the old speed. A later
    // one is not: its x was already worked out without this change.
    if (beat < level.lastBeat) {
        fail("a speed changer must come before the pieces of later beats (one at beat " +
             Num(level.lastBeat) + " is above)");
        return false;
    }
    if (!level.speedChanges.empty() && beat < level.speedChanges.back().beat) {
        fail("speed changers must come in the order of their beats");
        return false;
    }
    // The speed changes when the character's front meets the trigger, a little before or
    // after the beat; later beats are reached at the new speed from there.
    float x = left + piece.width / 2 + piece.triggerLeft - kCharacterHalfWidth;
    // The distance from the beat to x is covered at the old speed. With speed 10, a cell 1 wide
    // starting at the beat's x of 100 and triggerLeft -0.5, x is 99.5 and the change falls 0.05 s
    // before the beat.
    float seconds = level.BeatSeconds(beat) + (x - level.BeatX(beat)) / level.SpeedAt(beat);
    level.speedChanges.push_back({beat, x, seconds, piece.runSpeed});
    return true;
}

}  // namespace LevelC
