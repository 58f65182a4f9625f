#include "Triggers.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "Text.h"

namespace LevelC {

namespace {

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

const char* const kEffects[] = {"ENABLE",        "DISABLE", "BG_EFFECT_ON",
                                "BG_EFFECT_OFF", "SHOW",    "HIDE"};

}  // namespace

bool TriggerKindNamed(const std::string& word, PieceKind& kind) {
    if (word == "move")
        kind = PieceKind::MoveTrigger;
    else if (word == "effect")
        kind = PieceKind::EffectTrigger;
    else if (word == "transition")
        kind = PieceKind::TransitionTrigger;
    else if (word == "rotate")
        kind = PieceKind::Rotate;
    else
        return false;
    return true;
}

bool IsTriggerKind(PieceKind kind) {
    return kind == PieceKind::MoveTrigger || kind == PieceKind::EffectTrigger ||
           kind == PieceKind::TransitionTrigger || kind == PieceKind::Rotate;
}

bool TriggerTakesOption(PieceKind kind, const std::string& key) {
    if (kind == PieceKind::MoveTrigger)
        return key == "axis" || key == "distance" || key == "t" || key == "n";
    if (kind == PieceKind::Rotate) return key == "speed";
    return false;
}

bool PlaceTrigger(const Piece& piece, const std::map<std::string, std::string>& options,
                  const std::vector<std::string>& positional, Placement& placement,
                  const std::function<void(const std::string&)>& fail) {
    switch (piece.kind) {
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
        default:
            return true;
    }
}

bool MoveTriggers::Open(const std::map<std::string, std::string>& options, const Placement& trigger,
                        const std::function<void(const std::string&)>& fail) {
    Open_ m;
    m.trigger = trigger;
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
    open_.push_back(m);
    return true;
}

void MoveTriggers::Place(float x, float y) {
    if (open_.empty()) return;
    open_.back().trigger.x = x;
    open_.back().trigger.y = y;
}

void MoveTriggers::Take(Level& level, size_t from) {
    Open_* m = nullptr;
    for (auto& o : open_)
        if (o.linesLeft > 0) {
            m = &o;
            break;
        }
    if (!m) return;
    --m->linesLeft;
    size_t end = level.placements.size();
    for (size_t i = from; i < end; ++i) {
        int k = next_++;
        std::string name = "Moved_" + std::to_string(k);
        Placement& obj = level.placements[i];
        obj.name = name;
        std::string mark = "{\"type\":\"ObjMove\"}";
        obj.componentsJson =
            obj.componentsJson.empty()
                ? "[" + mark + "]"
                : obj.componentsJson.substr(0, obj.componentsJson.size() - 1) + "," + mark + "]";
        Placement t = m->trigger;
        t.name = "MoveTrigger_" + std::to_string(k);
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
