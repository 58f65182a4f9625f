/*
 * Turns the text description of an atlas into an AtlasSource of regions, groups and drawing
 * commands, without drawing anything. LoadAtlasSource reads a file and hands its text to
 * ParseAtlasSource, which resets the output, seeds a few colour names and runs a Parser. Run works
 * line by line: outside a block a line sets an atlas value or opens a def or region, inside one it
 * becomes a Command in that block. Names and defaults take effect from where they are read, so
 * they must stand above the lines that use them. The first error stops the parse.
 */
#include "ArtSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

namespace ArtGen {
namespace {

// Checked against the authored size in RegionHeader, before Resample shrinks anything.
constexpr int kMaxRegionSide = 2048;

// State for one parse. The atlas and error are references to the caller's objects, so results are
// written in place and a failed parse leaves whatever was stored before the error.
struct Parser {
    const std::string& file;
    AtlasSource& atlas;
    std::string& error;
    // Values are copied into paints and tints when a command is read, so redefining a name changes
    // only the lines below it.
    std::map<std::string, Rgba> colours;
    // Counts from 1 while Run reads. Run sets it back for errors found after the last line, since
    // Fail prints whatever is here.
    int line = 0;
    float resolution = 1;  // the atlas's drawing resolution, 1 = as authored

    // Always returns false, so a caller can record the message and give up in one return
    // statement. A later call replaces an earlier message.
    bool Fail(const std::string& message) {
        error = file + ":" + std::to_string(line) + ": " + message;
        return false;
    }

    bool Number(const std::string& token, float& out) {
        const char* end = token.data() + token.size();
        auto [ptr, ec] = std::from_chars(token.data(), end, out);
        // The end check rejects trailing characters such as "12px", which from_chars would read as
        // 12. The isfinite check is needed because from_chars accepts "inf" and "nan".
        if (ec != std::errc() || ptr != end || !std::isfinite(out))
            return Fail("expected a number, found '" + token + "'");
        return true;
    }

    bool Numbers(const std::string& text, std::vector<float>& out, size_t count,
                 const std::string& what) {
        out.clear();
        std::stringstream ss(text);
        std::string item;
        while (std::getline(ss, item, ',')) {
            float f;
            if (!Number(item, f)) return false;
            out.push_back(f);
        }
        // Empty text gives zero items and is caught here, while a gap as in "1,,2" fails earlier
        // because Number gets an empty item.
        if (out.size() != count)
            return Fail(what + " needs " + std::to_string(count) + " values separated by commas");
        return true;
    }

    bool Colour(const std::string& token, Rgba& out) {
        // Names are looked up before hex, so a color line can also give a second name to a colour
        // defined above it.
        if (auto it = colours.find(token); it != colours.end()) {
            out = it->second;
            return true;
        }
        if (token.empty() || token[0] != '#') return Fail("unknown colour '" + token + "'");
        std::string hex = token.substr(1);
        if (hex.size() == 3 || hex.size() == 4) {
            std::string wide;
            // Short forms double each digit: "f80" becomes "ff8800", and a fourth digit becomes
            // the alpha pair.
            for (char c : hex) wide += std::string(2, c);
            hex = wide;
        }
        if (hex.size() != 6 && hex.size() != 8) return Fail("bad colour '" + token + "'");
        unsigned value = 0;
        auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || ptr != hex.data() + hex.size())
            return Fail("bad colour '" + token + "'");
        // Moves six digits up to make room for an opaque alpha, so both lengths unpack as red,
        // green, blue, alpha. For example ff8800 becomes ff8800ff, giving 1, 0.533, 0, 1.
        if (hex.size() == 6) value = (value << 8) | 0xff;
        out = {float((value >> 24) & 255) / 255.0f, float((value >> 16) & 255) / 255.0f,
               float((value >> 8) & 255) / 255.0f, float(value & 255) / 255.0f};
        return true;
    }

    // Only splits and counts. The parts stay text because a list can mix colours with a number, as
    // the angle in grad or the depth in edge; PaintOption converts them.
    bool Colours(const std::string& text, std::vector<std::string>& parts, size_t minCount,
                 size_t maxCount, const std::string& what) {
        parts.clear();
        std::stringstream ss(text);
        std::string item;
        while (std::getline(ss, item, ',')) parts.push_back(item);
        if (parts.size() < minCount || parts.size() > maxCount)
            return Fail(what + " has the wrong number of values");
        return true;
    }

    // Handles the options that choose how a shape is filled. They share one Paint, so when a line
    // has several, the last one decides the kind.
    bool PaintOption(const std::string& key, const std::string& value, Paint& paint) {
        std::vector<std::string> parts;
        if (key == "fill") {
            paint.kind = Paint::Kind::Solid;
            return Colour(value, paint.c1);
        }
        if (key == "grad" || key == "radial") {
            if (!Colours(value, parts, 2, key == "grad" ? 3 : 2, key)) return false;
            paint.kind = key == "grad" ? Paint::Kind::Linear : Paint::Kind::Radial;
            if (!Colour(parts[0], paint.c1) || !Colour(parts[1], paint.c2)) return false;
            // A grad with just two colours leaves paint.angle at its default. For radial the limit
            // of two parts means this always returns true.
            return parts.size() < 3 || Number(parts[2], paint.angle);
        }
        if (key == "edge") {
            if (!Colours(value, parts, 3, 3, key)) return false;
            paint.kind = Paint::Kind::Edge;
            if (!Colour(parts[0], paint.c1) || !Colour(parts[1], paint.c2) ||
                !Number(parts[2], paint.depth))
                return false;
            if (paint.depth <= 0) return Fail("edge depth must be positive");
            return true;
        }
        return Fail("unknown option '" + key + "'");
    }

    // Sorts the tokens first and checks them against the shape afterwards, so options, "erase" and
    // numbers may be mixed in any order; only the order among the plain numbers matters.
    bool ShapeCommand(const std::vector<std::string>& tokens, Command& cmd) {
        const std::string& op = tokens[0];
        Shape& s = cmd.shape;
        std::vector<float> values;
        for (size_t i = 1; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            size_t eq = t.find('=');
            if (eq == std::string::npos) {
                if (t == "erase") {
                    s.erase = true;
                    continue;
                }
                float f;
                if (!Number(t, f)) return false;
                values.push_back(f);
                continue;
            }
            std::string key = t.substr(0, eq), value = t.substr(eq + 1);
            // Options that are a single float map straight to their field. A null result means the
            // key is a paint option or unknown, and PaintOption decides which.
            float* scalar = key == "r"        ? &s.radius
                            : key == "width"  ? &s.width
                            : key == "stroke" ? &s.stroke
                            : key == "glow"   ? &s.glow
                            : key == "alpha"  ? &s.alpha
                            : key == "rot"    ? &s.rot
                                              : nullptr;
            if (scalar) {
                if (!Number(value, *scalar)) return false;
                // Rotation is the one scalar that may be negative.
                if (key != "rot" && *scalar < 0) return Fail(key + " must not be negative");
                continue;
            }
            if (!PaintOption(key, value, s.paint)) return false;
        }
        auto need = [&](size_t n) {
            if (values.size() == n) return true;
            return Fail(op + " takes " + std::to_string(n) + " numbers, found " +
                        std::to_string(values.size()));
        };
        // Simple shapes: how many numbers they take and which must be positive (sizes, radii).
        struct Simple {
            const char* name;
            Shape::Type type;
            size_t count;
            size_t positiveFrom, positiveTo;
        };
        static const Simple kSimple[] = {
            {"rect", Shape::Type::Rect, 4, 2, 4},       {"circle", Shape::Type::Circle, 3, 2, 3},
            {"ellipse", Shape::Type::Ellipse, 4, 2, 4}, {"line", Shape::Type::Line, 4, 0, 0},
            {"arc", Shape::Type::Arc, 5, 2, 3},
        };
        const Simple* simple = nullptr;
        for (const Simple& k : kSimple)
            if (op == k.name) simple = &k;
        if (simple) {
            // The count must be checked before the loop below, which indexes values without a
            // bounds test.
            if (!need(simple->count)) return false;
            for (size_t i = simple->positiveFrom; i < simple->positiveTo; ++i)
                if (values[i] <= 0) return Fail(op + " needs a positive size");
            s.type = simple->type;
        } else if (op == "poly") {
            if (values.size() < 6 || values.size() % 2 != 0)
                return Fail("poly needs at least three x y pairs");
            s.type = Shape::Type::Poly;
        } else if (op == "ngon" || op == "star") {
            bool star = op == "star";
            if (!need(star ? 5 : 4)) return false;
            float cx = values[0], cy = values[1], r1 = values[2];
            float r2 = star ? values[3] : r1;
            // The fraction is dropped, so 5.9 counts as 5 corners.
            int n = int(values[star ? 4 : 3]);
            if (n < 3 || n > 64) return Fail(op + " needs 3 to 64 corners");
            int points = star ? n * 2 : n;
            std::vector<float> poly;
            for (int i = 0; i < points; ++i) {
                // Starts at minus a quarter turn, so the first point is (cx, cy - r1). A star of 5
                // has 10 points 36 degrees apart, with even points at r1 and odd points at r2.
                float a = float(-M_PI / 2 + 2 * M_PI * i / points);
                float r = (star && i % 2) ? r2 : r1;
                poly.push_back(cx + r * std::cos(a));
                poly.push_back(cy + r * std::sin(a));
            }
            // The corners replace the typed numbers, so ngon and star are stored as an ordinary
            // Poly and their original parameters are not kept.
            values = poly;
            s.type = Shape::Type::Poly;
        } else {
            return Fail("unknown command '" + op + "'");
        }
        s.v = values;
        return true;
    }

    bool UseCommand(const std::vector<std::string>& tokens, Command& cmd) {
        if (tokens.size() < 2) return Fail("use needs a group name");
        cmd.isUse = true;
        cmd.use = tokens[1];
        // Looked up as the line is read, so the def must be opened above this use.
        if (!atlas.groups.count(cmd.use)) return Fail("unknown group '" + cmd.use + "'");
        for (size_t i = 2; i < tokens.size(); ++i) {
            size_t eq = tokens[i].find('=');
            std::string key = tokens[i].substr(0, eq);
            // An option without '=' gets an empty value, which the number and colour readers then
            // reject with their own message.
            std::string value = eq == std::string::npos ? "" : tokens[i].substr(eq + 1);
            std::vector<float> v;
            if (key == "at") {
                if (!Numbers(value, v, 2, "at")) return false;
                cmd.dx = v[0];
                cmd.dy = v[1];
            } else if (key == "scale") {
                if (!Number(value, cmd.scale)) return false;
                if (cmd.scale <= 0) return Fail("scale must be positive");
            } else if (key == "rot") {
                if (!Number(value, cmd.rot)) return false;
            } else if (key == "tint") {
                if (!Colour(value, cmd.tint)) return false;
            } else {
                return Fail("unknown option '" + key + "' for use");
            }
        }
        return true;
    }

    bool RegionHeader(const std::vector<std::string>& t, RegionSource& r) {
        if (t.size() < 4) return Fail("region needs a name, a width and a height");
        r.name = t[1];
        r.line = line;
        // Takes the atlas value as it stands now: a ppu line further down affects later regions
        // only, and a ppu option on this header overrides it.
        r.ppu = atlas.ppu;
        float w, h;
        if (!Number(t[2], w) || !Number(t[3], h)) return false;
        // Whole numbers within the limit are required here so that the casts to int below lose
        // nothing.
        if (w < 1 || h < 1 || w > kMaxRegionSide || h > kMaxRegionSide || w != std::floor(w) ||
            h != std::floor(h))
            return Fail("region size must be whole pixels from 1 to " +
                        std::to_string(kMaxRegionSide));
        r.width = int(w);
        r.height = int(h);
        for (size_t i = 4; i < t.size(); ++i) {
            size_t eq = t[i].find('=');
            std::string key = t[i].substr(0, eq);
            std::string value = eq == std::string::npos ? "" : t[i].substr(eq + 1);
            std::vector<float> v;
            if (key == "wrapx") {
                r.wrapX = true;
            } else if (key == "pivot") {
                if (!Numbers(value, v, 2, "pivot")) return false;
                r.pivot[0] = v[0];
                r.pivot[1] = v[1];
            } else if (key == "border") {
                if (!Numbers(value, v, 4, "border")) return false;
                for (int k = 0; k < 4; ++k) r.border[k] = v[k];
                // Values 0 and 2 share the width, 1 and 3 the height. In a 64 by 32 region,
                // 10,8,10,8 passes with 20 and 16, but 10,20,10,20 fails because 40 exceeds 32.
                if (v[0] + v[2] > w || v[1] + v[3] > h || v[0] < 0 || v[1] < 0 || v[2] < 0 ||
                    v[3] < 0)
                    return Fail("border does not fit the region");
            } else if (key == "scale") {
                if (!Number(value, r.scale)) return false;
                if (r.scale <= 0) return Fail("scale must be positive");
            } else if (key == "ppu") {
                if (!Number(value, r.ppu)) return false;
                if (r.ppu <= 0) return Fail("ppu must be positive");
            } else {
                return Fail("unknown region option '" + key + "'");
            }
        }
        return true;
    }

    bool Run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        // Points into atlas.groups or atlas.regions and is null between blocks. It stays valid
        // because def and region lines are refused while a block is open, so neither container
        // grows meanwhile.
        std::vector<Command>* body = nullptr;  // inside a region or a group
        std::string blockKind;
        int blockLine = 0;
        std::set<std::string> names;
        while (std::getline(in, raw)) {
            ++line;
            // Cut before splitting, so a line holding just a comment yields no tokens and is
            // skipped, yet still counts for error positions.
            if (size_t hash = raw.find("//"); hash != std::string::npos) raw.resize(hash);
            std::istringstream ls(raw);
            std::vector<std::string> t;
            for (std::string tok; ls >> tok;) t.push_back(tok);
            if (t.empty()) continue;
            const std::string& op = t[0];
            if (op == "end") {
                if (!body) return Fail("'end' without a region or def");
                body = nullptr;
                continue;
            }
            if (body) {
                // Catches a forgotten 'end' where the next block starts and names the line that
                // opened the current one. Other top-level statements, such as ppu or color, go to
                // ShapeCommand and are rejected there.
                if (op == "region" || op == "def" || op == "atlas")
                    return Fail("'" + op + "' inside a " + blockKind + " opened on line " +
                                std::to_string(blockLine) + " (missing 'end')");
                Command cmd;
                cmd.line = line;
                if (!(op == "use" ? UseCommand(t, cmd) : ShapeCommand(t, cmd))) return false;
                body->push_back(std::move(cmd));
                continue;
            }
            if (op == "atlas") {
                if (t.size() != 2) return Fail("atlas needs one name");
                atlas.name = t[1];
            } else if (op == "ppu") {
                // The message set here replaces the one Number may have just written.
                if (t.size() != 2 || !Number(t[1], atlas.ppu)) return Fail("ppu needs a number");
                if (atlas.ppu <= 0) return Fail("ppu must be positive");
            } else if (op == "resolution") {
                if (t.size() != 2 || !Number(t[1], resolution))
                    return Fail("resolution needs a number");
                if (resolution <= 0 || resolution > 1)
                    return Fail("resolution must be above 0 and at most 1");
                // Resample applies a single factor to the whole atlas at the end, so a value
                // placed between regions would wrongly suggest that it affects just the ones
                // below.
                if (!atlas.regions.empty()) return Fail("resolution must come before the regions");
            } else if (op == "color") {
                if (t.size() != 3) return Fail("color needs a name and a value");
                Rgba c;
                if (!Colour(t[2], c)) return false;
                colours[t[1]] = c;
            } else if (op == "def") {
                if (t.size() != 2) return Fail("def needs one name");
                if (atlas.groups.count(t[1])) return Fail("group '" + t[1] + "' defined twice");
                body = &atlas.groups[t[1]];
                blockKind = "def";
                blockLine = line;
            } else if (op == "region") {
                RegionSource r;
                if (!RegionHeader(t, r)) return false;
                if (!names.insert(r.name).second)
                    return Fail("region '" + r.name + "' defined twice");
                atlas.regions.push_back(std::move(r));
                body = &atlas.regions.back().commands;
                blockKind = "region";
                blockLine = line;
            } else {
                return Fail("unknown statement '" + op + "'");
            }
        }
        if (body) {
            // Reports the line that opened the block instead of the last line of the text.
            line = blockLine;
            return Fail(blockKind + " is missing its 'end'");
        }
        if (atlas.name.empty()) {
            line = 1;
            return Fail("missing 'atlas NAME'");
        }
        if (atlas.regions.empty()) {
            line = 1;
            return Fail("no regions");
        }
        // Runs last because it rescales stored values in place, and needs the regions and groups
        // complete.
        if (resolution != 1) Resample();
        return true;
    }

    // The atlas drawn at `resolution` of its authored pixels: sizes, units, outlines and
    // glows shrink together, so each picture keeps its look in fewer pixels.
    void Resample() {
        const float k = resolution;
        // Groups are stored once and referred to by name, so each is shrunk once however often it
        // is used. Coordinates, radius and width keep their authored values; the region's scale
        // carries the factor for them.
        auto lines = [k](std::vector<Command>& commands) {
            for (Command& c : commands) {
                c.shape.stroke *= k;
                c.shape.glow *= k;
            }
        };
        for (auto& [name, commands] : atlas.groups) lines(commands);
        for (RegionSource& r : atlas.regions) {
            lines(r.commands);
            // Rounds to whole pixels but keeps at least one: at 0.25 a side of 100 becomes 25,
            // while a side of 1 would round to 0 and is held at 1.
            r.width = std::max(1, int(std::lround(float(r.width) * k)));
            r.height = std::max(1, int(std::lround(float(r.height) * k)));
            r.scale *= k;
            // Shrinks along with the size so their ratio holds apart from rounding: 64 pixels at
            // ppu 32 become 32 at ppu 16, still 2.
            r.ppu *= k;
            for (float& b : r.border) b *= k;
        }
    }
};

}  // namespace

bool ParseAtlasSource(const std::string& text, const std::string& file, AtlasSource& out,
                      std::string& error) {
    // Clears results of an earlier parse, which would otherwise show up as duplicate groups or as
    // regions placed before a resolution line.
    out = AtlasSource{};
    out.file = file;
    Parser p{file, out, error, {}};
    p.colours["white"] = {1, 1, 1, 1};
    p.colours["black"] = {0, 0, 0, 1};
    // Zero alpha over white, so the three colour channels stay at 1. A color line may redefine any
    // of these names.
    p.colours["clear"] = {1, 1, 1, 0};
    return p.Run(text);
}

bool LoadAtlasSource(const std::string& path, AtlasSource& out, std::string& error) {
    // Binary mode leaves line endings untouched; a carriage return is dropped later as whitespace
    // when Run splits a line into tokens.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The path doubles as the file name in error messages. An empty file gives empty text and
    // fails in Run for its missing atlas name.
    return ParseAtlasSource(ss.str(), path, out, error);
}

}  // namespace ArtGen
