/*
 * Compiles a text level into the JSON of a map. LoadPieces builds the piece table from its own
 * text and the template files; CompileLevel then reads the level line by line, takes the track's
 * tempo through FindTempo and turns each beat into an x with Level::BeatX. Speed changers add to
 * the level as they are read, so their place among the lines matters. The resulting placements
 * feed FindLowGaps, which looks for passages too low for a character, and MapJson, which writes
 * them out. Errors gather as Diagnostics and reading goes on, so one run can report many.
 */
#include "LevelSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Items.h"
#include "Portals.h"
#include "Text.h"
#include "Triggers.h"

namespace LevelC {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// "# " starts a comment; "#ff3377" right after a blank is a colour value.
std::string StripComment(const std::string& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        bool wordStart = i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t';
        bool blankAfter = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        // In the first column '#' starts a comment whatever follows it. Further on it needs a
        // blank or the line's end behind it, so "color obj #ff3377 # pink" is cut at the second
        // '#'.
        if (wordStart && (blankAfter || i == 0)) return line.substr(0, i);
    }
    return line;
}

// The limit of 1e9 is tested before the cast, because a float beyond the range of int must not be
// converted. `out` is left alone on failure.
bool ParseInt(const std::string& text, int& out) {
    float f;
    if (!ParseNumber(text, f) || f != std::floor(f) || std::fabs(f) > 1e9f) return false;
    out = static_cast<int>(f);
    return true;
}

bool ParseHexColour(const std::string& text, float rgba[4]) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // std::stoi throws when it finds no digit and stops quietly at a bad one, so every character
    // is checked first.
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    // Alpha starts opaque and is overwritten when there are nine characters. "#ff3377" gives 1,
    // 0.2, about 0.467 and alpha 1, as 0x33 is 51 of 255.
    rgba[3] = 1;
    for (size_t c = 0; c * 2 + 1 < text.size(); ++c)
        rgba[c] = static_cast<float>(std::stoi(text.substr(1 + c * 2, 2), nullptr, 16)) / 255.0f;
    return true;
}

// Splits "key=value" options; returns false (and names the word) on a malformed one.
bool Options(const std::vector<std::string>& words, size_t from,
             std::map<std::string, std::string>& out, std::vector<std::string>& positional,
             std::string& bad) {
    for (size_t i = from; i < words.size(); ++i) {
        auto eq = words[i].find('=');
        if (eq == std::string::npos) {
            positional.push_back(words[i]);
            continue;
        }
        // Both sides of the '=' must have text, so callers can count on keys and values that are
        // not empty.
        if (eq == 0 || eq + 1 == words[i].size()) {
            bad = words[i];
            return false;
        }
        // The split is at the first '=', so a value may hold another one. A key given twice keeps
        // its last value.
        out[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    return true;
}

// The index in this list is written to the map as colorType, so the order is part of the output:
// "obj" is 3.
const char* kGroups[] = {"background", "ground", "line", "obj", "deco"};

}  // namespace

std::string Diagnostic::Text() const {
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

// The pointer leads to the table's own entry, so it is good only while the table keeps that entry.
// An unknown name gives null.
const Piece* PieceTable::Find(const std::string& name) const {
    auto it = pieces.find(name);
    return it == pieces.end() ? nullptr : &it->second;
}

namespace {
// Ground or wall with at least one collider that is no trigger: what a character stands on.
bool IsSolidTemplate(const nlohmann::json& j) {
    std::string tag = j.value("tag", "");
    if (tag != "ground" && tag != "wall") return false;
    if (!j.contains("components") || !j["components"].is_array()) return false;
    for (const auto& c : j["components"]) {
        if (!c.is_object()) continue;
        std::string type = c.value("type", "");
        bool trigger = c.contains("isTrigger") && c["isTrigger"].is_boolean() && c["isTrigger"];
        // "Collider2D" has 10 letters, and the size test keeps the subtraction from wrapping on
        // shorter names. A type needs something in front of it, as BoxCollider2D has. A collider
        // without isTrigger counts as solid.
        if (type.size() > 10 && type.compare(type.size() - 10, 10, "Collider2D") == 0 && !trigger)
            return true;
    }
    return false;
}
}  // namespace

// A bad line is reported and skipped while the good ones still enter the table, so a false result
// can leave `out` partly filled.
bool LoadPieces(const std::string& text, const std::string& file, const std::string& templateRoot,
                PieceTable& out, std::vector<Diagnostic>& diags) {
    // `diags` may already hold entries from earlier calls, so success means that none were added
    // here.
    size_t before = diags.size();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto words = Words(StripComment(raw));
        if (words.empty()) continue;
        auto fail = [&](const std::string& m) { diags.push_back({file, lineNo, m}); };
        if (words.size() < 2) {
            fail("expected 'name template [w=..] [h=..] [kind=..]'");
            continue;
        }
        Piece p;
        p.name = words[0];
        p.line = lineNo;
        p.templatePath = words[1] == "-" ? "" : words[1];
        std::map<std::string, std::string> opts;
        std::vector<std::string> positional;
        std::string bad;
        // `bad` is filled only when Options fails. Otherwise a stray word brought us here, and
        // positional.front() exists.
        if (!Options(words, 2, opts, positional, bad) || !positional.empty()) {
            fail("malformed option '" + (bad.empty() ? positional.front() : bad) + "'");
            continue;
        }
        bool ok = true;
        for (auto& [k, v] : opts) {
            if (k == "w" || k == "h") {
                float f;
                if (!ParseNumber(v, f) || f <= 0) {
                    fail("'" + k + "' must be a positive number");
                    ok = false;
                } else {
                    (k == "w" ? p.width : p.height) = f;
                }
            } else if (k == "kind") {
                if (v == "object") {
                    p.kind = PieceKind::Object;
                } else if (v == "color") {
                    p.kind = PieceKind::ColorTrigger;
                } else if (v == "coin") {
                    p.kind = PieceKind::CoinSlot;
                } else if (v == "portal") {
                    p.kind = PieceKind::Portal;
                } else if (v == "mode") {
                    p.kind = PieceKind::ModePortal;
                } else if (v == "teleport") {
                    // p.kind is handed to the lookup to be set there, which is why this branch is
                    // empty.
                    p.kind = PieceKind::Teleport;
                } else if (TriggerKindNamed(v, p.kind)) {
                } else if (v == "item") {
                    p.kind = PieceKind::Item;
                } else if (v == "speed") {
                    p.kind = PieceKind::Speed;
                } else if (v == "pointer") {
                    p.kind = PieceKind::Pointer;
                } else {
                    fail("unknown kind '" + v + "'");
                    ok = false;
                }
            } else {
                fail("unknown option '" + k + "'");
                ok = false;
            }
        }
        // Waiting until here lets a line with several bad options report them all.
        if (!ok) continue;
        if (out.pieces.count(p.name)) {
            fail("piece '" + p.name + "' is defined twice");
            continue;
        }
        // A coin slot may go without a template; PlaceItem then refuses a look for it.
        if (p.templatePath.empty() && p.kind != PieceKind::CoinSlot) {
            fail("piece '" + p.name + "' has no template");
            continue;
        }
        if (!p.templatePath.empty()) {
            // Two dots are refused anywhere in the reference, even inside a name. front() needs
            // the test for an empty path made above.
            if (p.templatePath.find("..") != std::string::npos || p.templatePath.front() == '/') {
                fail("template reference '" + p.templatePath + "' leaves the data folder");
                continue;
            }
            std::string path = templateRoot + "/" + p.templatePath + ".json";
            std::ifstream f(path);
            if (!f) {
                fail("cannot read template '" + p.templatePath + "'");
                continue;
            }
            std::stringstream content;
            content << f.rdbuf();
            auto j = nlohmann::json::parse(content.str(), nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                fail("template '" + p.templatePath + "' is not a readable template");
                continue;
            }
            p.solid = IsSolidTemplate(j);
            // Both readers depend on p.kind, so the options must have been read before this. The
            // first problem found is the one reported.
            std::string problem = ReadPortalTemplate(j, p);
            if (problem.empty()) problem = ReadItemTemplate(j, templateRoot, p);
            if (!problem.empty()) {
                fail("template '" + p.templatePath + "': " + problem);
                continue;
            }
        }
        // Stored last, so a piece that failed any check stays out and a level line using it is
        // told the piece is unknown.
        out.pieces[p.name] = p;
    }
    return diags.size() == before;
}

// Takes the first entry whose title matches exactly. If that entry has a bad value the search ends
// there, without trying a later entry of the same title.
bool FindTempo(const std::string& text, const std::string& title, Tempo& out, std::string* error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
        if (error) *error = "the tempo file is not readable";
        return false;
    }
    for (auto& l : j["levels"]) {
        if (!l.is_object() || !l.contains("title") || !l["title"].is_string() ||
            l["title"].get<std::string>() != title)
            continue;
        // A finite float of at least this size, so beats stay finite positions.
        auto number = [&](const char* key, float& to, double min) {
            // An absent key counts as success and leaves the target alone. That is why firstBeat
            // and duration are set to 0 beforehand and bpm is tested for presence separately.
            if (!l.contains(key)) return true;
            if (!l[key].is_number()) return false;
            double v = l[key].get<double>();
            if (!(v >= min && v <= std::numeric_limits<float>::max())) return false;
            to = static_cast<float>(v);
            return true;
        };
        out.firstBeat = 0;
        out.duration = 0;
        // The lower bound of 0.001 keeps the bpm off zero, as BeatSeconds divides by it.
        if (!l.contains("bpm") || !number("bpm", out.bpm, 1e-3)) {
            if (error) *error = "the tempo of '" + title + "' has no usable bpm";
            return false;
        }
        const float lowest = -std::numeric_limits<float>::max();
        const std::pair<const char*, float*> rest[] = {{"firstBeat", &out.firstBeat},
                                                       {"duration", &out.duration}};
        for (auto [key, to] : rest)
            if (!number(key, *to, lowest)) {
                if (error) *error = "the tempo of '" + title + "' has no usable " + key;
                return false;
            }
        return true;
    }
    if (error) *error = "no track titled '" + title + "' in the tempo file";
    return false;
}

// With 120 bpm and firstBeat 0.5, beat 4 falls at 0.5 + 4 * 60 / 120 = 2.5 seconds.
float Level::BeatSeconds(float beat) const { return tempo.firstBeat + beat * 60.0f / tempo.bpm; }

namespace {
// The last speed change before `beat`; pieces on a changer's own beat keep the old speed.
const Level::SpeedChange* ChangeBefore(const Level& level, float beat) {
    const Level::SpeedChange* found = nullptr;
    // AddSpeedChange keeps the list in the order of beats, so the last match is the latest change.
    for (const auto& c : level.speedChanges)
        if (c.beat < beat) found = &c;
    return found;
}
}  // namespace

float Level::SpeedAt(float beat) const {
    const SpeedChange* c = ChangeBefore(*this, beat);
    return c ? c->speed : speed;
}

// Past a change, x is counted from the point where that change happened, which already includes
// the lag. Before any change it is counted from the start: startX -5, speed 10 and lag 0.1 put a
// beat at 2.5 seconds at x = -5 + 10 * 2.4 = 19.
float Level::BeatX(float beat) const {
    float seconds = BeatSeconds(beat);
    if (const SpeedChange* c = ChangeBefore(*this, beat))
        return c->x + c->speed * (seconds - c->seconds);
    return startX + speed * (seconds - lag);
}

// Returns true if it added no diagnostics. After an error `out` may hold only some of the
// placements, without the end piece.
bool CompileLevel(const std::string& text, const std::string& file, const PieceTable& pieces,
                  const std::string& tempoText, Level& out, std::vector<Diagnostic>& diags) {
    size_t before = diags.size();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool haveTempo = false, haveLength = false;
    int titleLine = 0;
    // Holds move triggers back until the objects they move have been read; Finish runs after the
    // last line.
    MoveTriggers moves;
    while (std::getline(in, raw)) {
        ++lineNo;
        auto words = Words(StripComment(raw));
        if (words.empty()) continue;
        auto fail = [&](const std::string& m) { diags.push_back({file, lineNo, m}); };
        const std::string& head = words[0];
        float beat = 0;
        // The first word decides the sort of line: a number is a beat and starts a placement,
        // anything else is a header key.
        if (!ParseNumber(head, beat)) {
            // A header line: "key value".
            std::string rest;
            // The words are joined again with single blanks, so a title's inner runs of blanks
            // shrink to one before it is looked up.
            for (size_t i = 1; i < words.size(); ++i) rest += (i > 1 ? " " : "") + words[i];
            if (rest.empty()) {
                fail("'" + head + "' needs a value");
                continue;
            }
            float f = 0;
            if (head == "title") {
                out.title = rest;
                titleLine = lineNo;
                std::string err;
                if (!FindTempo(tempoText, rest, out.tempo, &err)) {
                    fail(err);
                } else {
                    haveTempo = true;
                }
            } else if (head == "level") {
                if (!ParseInt(rest, out.id) || out.id < 1)
                    fail("the level number must be 1 or more");
            } else if (head == "speed" || head == "lag" || head == "start" || head == "length" ||
                       head == "top") {
                if (!ParseNumber(rest, f)) {
                    fail("'" + head + "' needs a number");
                    continue;
                }
                if (head == "speed") {
                    if (f <= 0) fail("the speed must be positive");
                    out.speed = f;
                } else if (head == "lag") {
                    out.lag = f;
                } else if (head == "start") {
                    out.startX = f;
                } else if (head == "top") {
                    // A character this far up has left the level, and dies.
                    if (f > 90) fail("the top must be 90 or lower");
                    out.top = f;
                } else {
                    if (f <= 0) fail("the length must be positive");
                    out.lengthBeats = f;
                    haveLength = true;
                }
            } else if (head == "end") {
                if (!pieces.Find(rest)) fail("unknown piece '" + rest + "'");
                out.endPiece = rest;
            } else if (head == "mode") {
                // Cube is mode 0, so only a negative result means unknown.
                int mode = ModeId(rest);
                if (mode < 0)
                    fail("unknown mode '" + rest +
                         "' (cube, ship, ball, ufo, wave, robot or spider)");
                else
                    out.startMode = mode;
            } else {
                fail("unknown piece or setting '" + head + "'");
            }
            continue;
        }
        // A placement: "<beat> <piece> [positional ...] [key=value ...]".
        if (!haveTempo || !haveLength) {
            fail("'title' and 'length' must come before the first piece");
            continue;
        }
        if (words.size() < 2) {
            fail("a beat needs a piece");
            continue;
        }
        const Piece* piece = pieces.Find(words[1]);
        if (!piece) {
            std::string colour = UnknownItemMessage(words[1], pieces);
            fail(colour.empty() ? "unknown piece '" + words[1] + "'" : colour);
            continue;
        }
        std::map<std::string, std::string> opts;
        std::vector<std::string> positional;
        std::string bad;
        if (!Options(words, 2, opts, positional, bad)) {
            fail("malformed option '" + bad + "'");
            continue;
        }
        // The default step is the piece's own width, so repeated pieces touch each other.
        float dx = 0, y = 0, step = piece->width, t = 1;
        int w = 1, h = 1;
        bool ok = true;
        std::map<std::string, std::string> portalOpts, triggerOpts, itemOpts;
        for (auto& [k, v] : opts) {
            bool good = true;
            // Options belonging to the piece's kind are claimed before the general ones. They are
            // just collected here; their values go to the function that places that kind.
            if (PortalTakesOption(piece->kind, k)) {
                portalOpts[k] = v;
            } else if (ItemTakesOption(piece->kind, k)) {
                itemOpts[k] = v;
            } else if (TriggerTakesOption(piece->kind, k)) {
                triggerOpts[k] = v;
            } else if (k == "dx") {
                good = ParseNumber(v, dx);
            } else if (k == "y") {
                good = ParseNumber(v, y);
            } else if (k == "step") {
                good = ParseNumber(v, step);
            } else if (k == "t" && piece->kind == PieceKind::ColorTrigger) {
                good = ParseNumber(v, t) && t >= 0;
            } else if ((k == "w" || k == "h") && piece->kind == PieceKind::Object) {
                good = ParseInt(v, k == "w" ? w : h) && (k == "w" ? w : h) >= 1 &&
                       (k == "w" ? w : h) <= 200;
            } else {
                fail("option '" + k + "' does not apply to '" + piece->name + "'");
                ok = false;
                continue;
            }
            if (!good) {
                fail("bad value for '" + k + "': '" + v + "'");
                ok = false;
            }
        }
        if (!ok) continue;
        // Everything falls on a beat of the track; an offset between beats is said with dx.
        if (beat != std::floor(beat) && !opts.count("dx")) {
            fail("beat " + head +
                 " falls between beats of the track (give a whole beat, or "
                 "dx= for an offset on purpose)");
            continue;
        }

        Placement base;
        base.templatePath = piece->templatePath;
        base.width = piece->width;
        base.height = piece->height;
        base.solid = piece->solid;
        base.line = lineNo;
        if (piece->kind == PieceKind::ColorTrigger) {
            int group = -1;
            float rgba[4];
            if (positional.size() != 2) {
                fail("a colour trigger needs a group and a colour: 'color obj #ff3377'");
                continue;
            }
            for (int g = 0; g < 5; ++g)
                if (positional[0] == kGroups[g]) group = g;
            if (group < 0) {
                fail("unknown colour group '" + positional[0] +
                     "' (background, ground, line, obj, deco)");
                continue;
            }
            if (!ParseHexColour(positional[1], rgba)) {
                fail("bad colour '" + positional[1] + "' (expected #rrggbb or #rrggbbaa)");
                continue;
            }
            // For "color obj #ff3377 t=0.5" this holds colorType 3 and a Time of 0.5. Without t
            // the Time is 1.
            base.componentsJson = "[{\"type\":\"ColorTrigger\",\"color\":[" + Num(rgba[0]) + "," +
                                  Num(rgba[1]) + "," + Num(rgba[2]) + "," + Num(rgba[3]) +
                                  "],\"colorType\":" + std::to_string(group) +
                                  ",\"easeSettings\":{\"Time\":" + Num(t) + "}}]";
        } else if (piece->kind == PieceKind::CoinSlot || piece->kind == PieceKind::Pointer) {
            if (!PlaceItem(*piece, positional, itemOpts, base, out, fail)) continue;
        } else if (piece->kind == PieceKind::MoveTrigger) {
            if (!positional.empty()) {
                fail("unexpected '" + positional.front() + "'");
                continue;
            }
            if (!moves.Open(triggerOpts, base, fail)) continue;
        } else if (IsTriggerKind(piece->kind)) {
            // The x passed here is the same left edge that is worked out again below for the map
            // check.
            if (!PlaceTrigger(*piece, triggerOpts, positional, out.BeatX(beat) + dx, base, fail))
                continue;
        } else if (!positional.empty()) {
            fail("unexpected '" + positional.front() + "'");
            continue;
        } else if (IsPortalKind(piece->kind) &&
                   !PlacePortal(*piece, portalOpts, y, out.top, base, out, fail)) {
            continue;
        }

        // Must be read before AddSpeedChange runs, as it places the changer itself at the speed of
        // the stretch before it.
        float left = out.BeatX(beat) + dx;
        // Covers the whole row: w=3 with step 2 and width 1 from x 0 has cells at 0, 2 and 4, so
        // it ends at 5.
        float right = left + step * static_cast<float>(w - 1) + piece->width;
        float topY = y + piece->height * static_cast<float>(h);
        // The isfinite tests are needed because a NaN makes each comparison false and would pass
        // as inside. Pieces may begin up to 20 units before the start and reach 1 below the floor.
        if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(topY) || beat < 0 ||
            beat > out.lengthBeats || left < out.startX - 20 || right > out.EndX() || y < -1 ||
            topY > out.top) {
            char where[160];
            std::snprintf(where, sizeof where,
                          "piece outside the map (x %.2f to %.2f, y %.2f to %.2f; the map spans x "
                          "%.2f to %.2f, y -1 to %.2f)",
                          left, right, y, topY, out.startX - 20, out.EndX(), out.top);
            fail(where);
            continue;
        }
        // Comes after the map check, so a refused changer does not alter the speed, and before
        // lastBeat is raised, so it is compared with earlier lines.
        if (piece->kind == PieceKind::Speed && !AddSpeedChange(*piece, beat, left, out, fail))
            continue;
        // The maximum is kept because ordinary pieces may be listed out of beat order.
        out.lastBeat = std::max(out.lastBeat, beat);
        if (piece->kind == PieceKind::MoveTrigger) {
            // Placed once its objects are known, one trigger for each.
            moves.Place(left + piece->width / 2, y + piece->height / 2);
            continue;
        }
        // Marks where this line's placements begin, so that moves.Take can tell them from older
        // ones.
        size_t first = out.placements.size();
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < h; ++k) {
                Placement p = base;
                // Placements store centres, while left and y are the lower left corner. With left
                // 10, step 1 and width 1 the centres are 10.5, 11.5 and so on.
                p.x = left + step * static_cast<float>(i) + piece->width / 2;
                p.y = y + piece->height * static_cast<float>(k) + piece->height / 2;
                out.placements.push_back(p);
            }
        if (piece->kind == PieceKind::Object || piece->kind == PieceKind::Rotate)
            moves.Take(out, first);
    }
    // Runs even after errors, so problems with move triggers are reported in the same run.
    moves.Finish(file, diags);
    if (titleLine == 0) diags.push_back({file, 0, "the level has no 'title'"});
    if (!haveLength) diags.push_back({file, 0, "the level has no 'length'"});
    if (out.id == 0) diags.push_back({file, 0, "the level has no 'level' number"});
    CheckTeleports(out, file, diags);
    // The end piece is added only to a level without errors. Its name is looked up again since a
    // level with no 'end' line keeps the name already in `out`.
    if (diags.size() == before) {
        const Piece* end = pieces.Find(out.endPiece);
        if (!end) {
            diags.push_back({file, 0, "unknown end piece '" + out.endPiece + "'"});
        } else {
            Placement p;
            p.templatePath = end->templatePath;
            p.x = out.EndX();
            // Half its height puts the lower edge on the floor at y 0.
            p.y = end->height / 2;
            out.placements.push_back(p);
        }
    }
    return diags.size() == before;
}

// Compares solid placements pairwise and with the floor at y 0. A space counts when it is more
// than a sliver but lower than characterHeight.
std::vector<Diagnostic> FindLowGaps(const Level& level, const std::string& file,
                                    float characterHeight) {
    struct Box {
        float left, right, bottom, top;
        int line;
    };
    std::vector<Box> boxes;
    for (const auto& p : level.placements)
        if (p.solid)
            boxes.push_back({p.x - p.width / 2, p.x + p.width / 2, p.y - p.height / 2,
                             p.y + p.height / 2, p.line});
    // Sorted by left edge, the inner loop can stop at the first box that starts too far right, as
    // all later ones do too.
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& a, const Box& b) { return a.left < b.left; });
    // Narrower overlaps than this are corners touching, not a passage.
    constexpr float kMinOverlap = 0.25f, kEps = 1e-3f;
    struct Found {
        float gap, from, to;
    };
    // Keyed by source lines rather than boxes, so a row of many cells over the same piece gives
    // one message.
    std::map<std::pair<int, int>, Found> found;  // (lower line, upper line)
    auto note = [&](int lower, int upper, float gap, float from, float to) {
        // An existing entry is kept and then widened: it ends with the smallest gap and the full x
        // range of all its boxes.
        auto [it, added] = found.try_emplace({lower, upper}, Found{gap, from, to});
        if (added) return;
        it->second.gap = std::min(it->second.gap, gap);
        it->second.from = std::min(it->second.from, from);
        it->second.to = std::max(it->second.to, to);
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        if (a.bottom > kEps && a.bottom < characterHeight - kEps)
            note(0, a.line, a.bottom, a.left, a.right);
        for (size_t k = i + 1; k < boxes.size() && boxes[k].left < a.right - kMinOverlap; ++k) {
            const Box& b = boxes[k];
            float from = std::max(a.left, b.left), to = std::min(a.right, b.right);
            // The loop condition covers boxes starting near a's right edge; this drops a `b` that
            // is itself too narrow.
            if (to - from < kMinOverlap) continue;
            // Boxes that overlap in height get a negative gap whichever is called lower, so they
            // are not noted.
            const Box& lower = a.top <= b.bottom ? a : b;
            const Box& upper = a.top <= b.bottom ? b : a;
            float gap = upper.bottom - lower.top;
            if (gap > kEps && gap < characterHeight - kEps)
                note(lower.line, upper.line, gap, from, to);
        }
    }
    std::vector<Diagnostic> out;
    for (const auto& [lines, f] : found) {
        char text[200];
        // The temporary string behind c_str() lives until this call ends, so the pointer must not
        // be stored and used later.
        std::snprintf(text, sizeof text,
                      "gap of %.2f under this piece (x %.2f to %.2f) is lower than a character "
                      "(%.2f): one running in dies there; it lies over %s",
                      f.gap, f.from, f.to, characterHeight,
                      lines.first == 0
                          ? "the floor"
                          : ("the piece of line " + std::to_string(lines.first)).c_str());
        // The message goes to the line of the upper piece, the one whose underside is too low.
        out.push_back({file, lines.second, text});
    }
    return out;
}

// The position in the list is the number MapJson writes as the mode, so reordering the names would
// change the maps.
int ModeId(const std::string& name) {
    static const char* const names[] = {"cube", "ship", "ball", "ufo", "wave", "robot", "spider"};
    for (int i = 0; i < 7; ++i)
        if (name == names[i]) return i;
    return -1;
}

std::string MapJson(const Level& level) {
    std::string s = "{\"name\":\"Map_" + std::to_string(level.id) + "\",";
    // A negative startMode means none was chosen, and the component is left out.
    if (level.startMode >= 0)
        s += "\"components\":[{\"type\":\"LevelStartMode\",\"mode\":" +
             std::to_string(level.startMode) + "}],";
    s += "\"children\":[\n";
    for (size_t i = 0; i < level.placements.size(); ++i) {
        const Placement& p = level.placements[i];
        s += "  {";
        bool first = true;
        // Puts the comma before each field but the first, so the optional ones can be missing in
        // any combination.
        auto add = [&](const std::string& kv) {
            s += (first ? "" : ",") + kv;
            first = false;
        };
        if (!p.templatePath.empty()) add("\"template\":\"" + p.templatePath + "\"");
        if (!p.name.empty()) add("\"name\":\"" + p.name + "\"");
        add("\"position\":[" + Num(p.x) + "," + Num(p.y) + "]");
        // A rotation of 0 is left out, so a pointer with angle=0 is written without one.
        if (p.rotation != 0) add("\"rotation\":[0,0," + Num(p.rotation) + "]");
        // componentsJson is already JSON text, so it goes in without quotes.
        if (!p.componentsJson.empty()) add("\"components\":" + p.componentsJson);
        // JSON allows no comma after the last element, so that child ends without one.
        s += i + 1 < level.placements.size() ? "},\n" : "}\n";
    }
    return s + "]}\n";
}

}  // namespace LevelC
