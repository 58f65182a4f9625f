/*
 * Checks the values of trigger pieces and writes them as JSON component overrides. PlaceTrigger
 * completes a placement in one call and keeps nothing. Move triggers need state, because the
 * objects they move come on later lines: MoveTriggers::Open queues the move, Place sets its
 * position, Take hands it the objects of a following line, and Finish reports moves left without
 * enough lines. Place must come before Take, which copies the queued trigger for each object. Bad
 * values are reported through fail and end the call with false.
 */
#include "Triggers.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "Text.h"

namespace LevelC {

namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values,
    // which non-ASCII bytes can be.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An entry's index is the number written as effectMode, so the order matters: SHOW is written as
// 4. The search loop in PlaceTrigger runs to a fixed 6 and must change together with this list.
const char* const kEffects[] = {"ENABLE",        "DISABLE", "BG_EFFECT_ON",
                                "BG_EFFECT_OFF", "SHOW",    "HIDE"};

// A camera trigger's option: its value, `fallback` when it is not given, and whether it is
// a number in [low, high].
bool CameraOption(const std::map<std::string, std::string>& options, const std::string& key,
                  float fallback, float low, float high, float& out,
                  const std::function<void(const std::string&)>& fail) {
    auto it = options.find(key);
    // The fallback is not checked against the range; only a value given in the source is.
    out = fallback;
    if (it == options.end()) return true;
    if (ParseNumber(it->second, out, 1e6) && out >= low && out <= high) return true;
    fail("bad value for '" + key + "': '" + it->second + "' (" + Num(low) + " to " + Num(high) +
         ")");
    return false;
}

// "camera zoom size=S [t=S] [cx=U] [cy=U]": the view eases to half-height S, shifted by
//   (cx, cy); "camera pin cx=U cy=U [t=S]": the camera slides to (the line's x + cx, cy)
//   and stays; "camera release cx=U cy=U [t=S]": it slides there and follows again;
//   "camera shake [t=S] [power=U]": it shakes in rounds of t seconds while the trigger
//   is in view.
bool PlaceCamera(const std::map<std::string, std::string>& options,
                 const std::vector<std::string>& positional, float x, Placement& placement,
                 const std::function<void(const std::string&)>& fail) {
    // No word, or more than one, leaves this empty, so no branch matches and the final message is
    // reported.
    const std::string what = positional.size() == 1 ? positional[0] : "";
    auto has = [&](const char* key) { return options.count(key) > 0; };
    // Returns true when the option was given and has been reported, so callers stop on true. This
    // is the reverse of CameraOption, where true means carry on.
    auto refuse = [&](const char* key) {
        if (!has(key)) return false;
        fail("option '" + std::string(key) + "' does not apply to 'camera " + what + "'");
        return true;
    };
    float t = 0, cx = 0, cy = 0;
    const float far = 1000;
    // These three are read before the action is known, so a bad t is reported ahead of an unknown
    // action. Unless given, t is 1 second and the offsets are 0.
    if (!CameraOption(options, "t", 1, 0, 60, t, fail) ||
        !CameraOption(options, "cx", 0, -far, far, cx, fail) ||
        !CameraOption(options, "cy", 0, -far, far, cy, fail))
        return false;
    if (what == "zoom") {
        float size = 0;
        if (!has("size")) {
            fail("a camera zoom needs its view half-height: 'size=U'");
            return false;
        }
        // The short circuit keeps this to one message per line: a stray power is reported and size
        // is then not looked at.
        if (refuse("power") || !CameraOption(options, "size", 0, 1, 50, size, fail)) return false;
        placement.componentsJson = R"([{"type":"CameraTrigger","mode":0,"param":{"duration":)" +
                                   Num(t) + R"(,"magnitude":)" + Num(size) + R"(,"offset":[)" +
                                   Num(cx) + "," + Num(cy) + "]}}]";
        return true;
    }
    if (what == "pin" || what == "release") {
        // CameraOption has already put 0 in a missing cx or cy, so presence has to be tested here.
        // Otherwise a forgotten option would quietly send the camera to the line's x or to height
        // 0.
        if (!has("cx") || !has("cy")) {
            fail("a camera " + what +
                 " needs the camera's place: 'cx=U' from the line's x and 'cy=U' its height");
            return false;
        }
        if (refuse("size") || refuse("power")) return false;
        // Pin and release differ only in status, 0 or 1. cx is relative to the line and cy is
        // absolute: a line at x 100 with cx=4 cy=6 writes the position 104, 6, 0.
        placement.componentsJson = R"([{"type":"CameraTrigger","mode":1,"status":)" +
                                   std::string(what == "pin" ? "0" : "1") + R"(,"staticPos":[)" +
                                   Num(x + cx) + "," + Num(cy) + R"(,0],"easeSettings":{"Time":)" +
                                   Num(t) + "}}]";
        return true;
    }
    if (what == "shake") {
        float power = 0;
        if (refuse("size") || refuse("cx") || refuse("cy") ||
            !CameraOption(options, "power", 0.1f, 0, 2, power, fail))
            return false;
        // The shared range for t starts at 0, which zoom, pin and release accept, so a shake has
        // to refuse 0 itself.
        if (t <= 0) {
            fail("a camera shake needs rounds longer than 0 s: 't=S'");
            return false;
        }
        placement.componentsJson = R"([{"type":"CameraTrigger","mode":2,"duration":)" + Num(t) +
                                   R"(,"magnitude":)" + Num(power) + "}]";
        return true;
    }
    fail("a camera trigger needs what it does: zoom, pin, release or shake");
    return false;
}

}  // namespace

// An unknown word returns false and leaves kind untouched.
bool TriggerKindNamed(const std::string& word, PieceKind& kind) {
    if (word == "move")
        kind = PieceKind::MoveTrigger;
    else if (word == "effect")
        kind = PieceKind::EffectTrigger;
    else if (word == "transition")
        kind = PieceKind::TransitionTrigger;
    else if (word == "camera")
        kind = PieceKind::CameraTrigger;
    else if (word == "rotate")
        kind = PieceKind::Rotate;
    else
        return false;
    return true;
}

bool IsTriggerKind(PieceKind kind) {
    return kind == PieceKind::MoveTrigger || kind == PieceKind::EffectTrigger ||
           kind == PieceKind::TransitionTrigger || kind == PieceKind::CameraTrigger ||
           kind == PieceKind::Rotate;
}

bool TriggerTakesOption(PieceKind kind, const std::string& key) {
    if (kind == PieceKind::MoveTrigger)
        return key == "axis" || key == "distance" || key == "t" || key == "n";
    if (kind == PieceKind::Rotate) return key == "speed";
    if (kind == PieceKind::CameraTrigger)
        return key == "size" || key == "t" || key == "cx" || key == "cy" || key == "power";
    // Effect and transition triggers take their value as a bare word, so they have no options
    // here.
    return false;
}

bool PlaceTrigger(const Piece& piece, const std::map<std::string, std::string>& options,
                  const std::vector<std::string>& positional, float x, Placement& placement,
                  const std::function<void(const std::string&)>& fail) {
    switch (piece.kind) {
        case PieceKind::CameraTrigger:
            return PlaceCamera(options, positional, x, placement, fail);
        case PieceKind::EffectTrigger: {
            int effect = -1;
            if (positional.size() == 1)
                for (int i = 0; i < 6; ++i)
                    if (Upper(positional[0]) == kEffects[i] || positional[0] == std::to_string(i))
                        effect = i;
            if (effect < 0) {
                fail(
                    "an effect trigger needs its effect: ENABLE, DISABLE, BG_EFFECT_ON, "
                    "BG_EFFECT_OFF, SHOW or HIDE (or 0 to 5)");
                return false;
            }
            placement.componentsJson =
                "[{\"type\":\"EffectTrigger\",\"effectMode\":" + std::to_string(effect) + "}]";
            return true;
        }
        case PieceKind::TransitionTrigger: {
            float mode = -1;
            // The value is parsed as a float, so the floor test is what refuses 2.5; 12 fails the
            // upper bound.
            if (positional.size() != 1 || !ParseNumber(positional[0], mode, 1e6) ||
                mode != std::floor(mode) || mode < 0 || mode > 11) {
                fail("a transition trigger needs its mode, a whole number 0 to 11: '" +
                     (positional.empty() ? std::string() : positional[0]) + "'");
                return false;
            }
            placement.componentsJson = "[{\"type\":\"TransitionTrigger\",\"mode\":" +
                                       std::to_string(static_cast<int>(mode)) + "}]";
            return true;
        }
        case PieceKind::Rotate: {
            if (!positional.empty()) {
                fail("unexpected '" + positional.front() + "'");
                return false;
            }
            auto it = options.find("speed");
            // Without a speed no override is written. speed=0 is different: it passes and writes
            // an override of 0.
            if (it == options.end()) return true;
            float speed = 0;
            if (!ParseNumber(it->second, speed, 1e6)) {
                fail("bad value for 'speed': '" + it->second + "' (degrees per step)");
                return false;
            }
            placement.componentsJson =
                "[{\"type\":\"RotationAnim\",\"speedRot\":" + Num(speed) + "}]";
            return true;
        }
        // Move triggers also land here and get nothing written; their options are read by
        // MoveTriggers::Open.
        default:
            return true;
    }
}

bool MoveTriggers::Open(const std::map<std::string, std::string>& options, const Placement& trigger,
                        const std::function<void(const std::string&)>& fail) {
    Open_ m;
    m.trigger = trigger;
    // Keys other than these four, such as dx or y, pass through unchecked. An option that is not
    // given keeps the default from Open_.
    for (auto& [key, value] : options) {
        float f = 0;
        bool good = true;
        if (key == "axis") {
            good = value == "x" || value == "y";
            m.axis = value == "x" ? 1 : 0;
        } else if (key == "distance") {
            good = ParseNumber(value, f, 1e6) && f != 0;
            m.distance = f;
        } else if (key == "t") {
            good = ParseNumber(value, f, 1e6) && f >= 0;
            m.time = f;
        } else if (key == "n") {
            // The limit of 1000 and the whole-number test make the cast to int below exact for
            // accepted values.
            good = ParseNumber(value, f, 1e6) && f == std::floor(f) && f >= 1 && f <= 1000;
            m.linesLeft = static_cast<int>(f);
        }
        if (!good) {
            fail("bad value for '" + key + "': '" + value + "'" +
                 (key == "axis"       ? " (x or y)"
                  : key == "distance" ? " (a number other than 0)"
                  : key == "t"        ? " (seconds, 0 or more)"
                                      : " (a whole number of piece lines, 1 or more)"));
            return false;
        }
    }
    // The move is queued only after all its options passed, so a refused line leaves no half-read
    // move to collect objects.
    open_.push_back(m);
    return true;
}

void MoveTriggers::Place(float x, float y) {
    if (open_.empty()) return;
    // Only the newest move is positioned, whereas Take serves the oldest, so this must be called
    // before another move is opened.
    open_.back().trigger.x = x;
    open_.back().trigger.y = y;
}

// Gives the objects of one line to a single move, the first in the queue that still wants lines.
// With a move of n=2 followed by one of n=1, the next two object lines go to the first move and
// the third line to the second.
void MoveTriggers::Take(Level& level, size_t from) {
    Open_* m = nullptr;
    for (auto& o : open_)
        if (o.linesLeft > 0) {
            m = &o;
            break;
        }
    if (!m) return;
    // The line counts even when it placed nothing.
    --m->linesLeft;
    // The end is fixed before the loop because the loop appends triggers to the same vector.
    // Testing the live size would treat those triggers as objects and never finish.
    size_t end = level.placements.size();
    for (size_t i = from; i < end; ++i) {
        int k = next_++;
        std::string name = "Moved_" + std::to_string(k);
        // This reference is valid only until the push_back below, which may reallocate the vector.
        Placement& obj = level.placements[i];
        // Replaces any name the object had. The number comes from a counter that runs on across
        // moves, so two moved objects never share a generated name.
        obj.name = name;
        std::string mark = "{\"type\":\"ObjMove\"}";
        // Existing overrides are kept: the closing bracket is cut off, the mark added and the
        // array closed again. This relies on componentsJson being empty or a non-empty array that
        // ends in its bracket.
        obj.componentsJson =
            obj.componentsJson.empty()
                ? "[" + mark + "]"
                : obj.componentsJson.substr(0, obj.componentsJson.size() - 1) + "," + mark + "]";
        Placement t = m->trigger;
        t.name = "MoveTrigger_" + std::to_string(k);
        // The trigger finds its object by the name set above, as in ../Moved_0, so both must be
        // built from the same number.
        t.componentsJson = "[{\"type\":\"MoveControl\",\"drection\":" + std::to_string(m->axis) +
                           ",\"distance\":" + Num(m->distance) +
                           ",\"easeSettings\":{\"Time\":" + Num(m->time) + "},\"obj\":\"../" +
                           name + "\"}]";
        level.placements.push_back(t);
        ++m->objects;
    }
    // A move that has all its lines stops taking objects.
    std::erase_if(open_, [](const Open_& o) { return o.linesLeft == 0 && o.objects > 0; });
}

void MoveTriggers::Finish(const std::string& file, std::vector<Diagnostic>& diags) {
    // Having no object is tested first, so a move gets one message at most. A move with n=3 that
    // received objects from one line is reported as short of 2.
    for (auto& o : open_)
        if (o.objects == 0)
            diags.push_back({file, o.trigger.line,
                             "a move trigger with no object: it moves the objects of the next "
                             "piece line (or the next n, 'n=N'), and none follows"});
        else if (o.linesLeft > 0)
            diags.push_back({file, o.trigger.line,
                             "the move trigger is short of " + std::to_string(o.linesLeft) +
                                 " piece line(s) after it to move"});
    open_.clear();
}

}  // namespace LevelC
