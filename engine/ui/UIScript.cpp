/*
 * Turns a text of timed interface actions into a list and plays it back against real time. Parse
 * checks each line and stores its action, and Load feeds it a file's text. Apply then walks the
 * list with a cursor that only moves forward, so a caller passes it the current time again and
 * again until finished() is true. Clicks and dumps act on the interface at once, while keys are
 * injected into the input for a frame to read.
 */
#include "engine/ui/UIScript.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/core/FileRead.h"
#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Key names of scripts; "Up" and "Enter" are accepted for the arrow and Return.
Input::Key ScriptKey(const std::string& name) {
    if (name == "Up") return Input::Key::UpArrow;
    if (name == "Down") return Input::Key::DownArrow;
    if (name == "Left") return Input::Key::LeftArrow;
    if (name == "Right") return Input::Key::RightArrow;
    if (name == "Enter") return Input::Key::Return;
    return Input::KeyFromName(name);
}

// One line of a dump: the clickable controls on screen and the action's time.
struct ClickableDump {
    std::vector<std::string> ui;
    double t = 0;
    BR_FIELDS(ui, t)
};
}  // namespace

bool UIScript::Parse(const std::string& text, const std::string& source, std::string* error) {
    actions_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    double last = 0;
    auto fail = [&](const std::string& what) {
        if (error) *error = source + ":" + std::to_string(lineNo) + ": " + what;
        // Dropping the lines already read means a failed parse leaves nothing to play, and
        // finished() is then true.
        actions_.clear();
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A "#" cuts the line wherever it stands, even inside a control name. Without one, find
        // gives npos and substr keeps the whole line.
        std::string line = raw.substr(0, raw.find('#'));
        line = Trim(line);
        if (line.empty()) continue;
        size_t sp = line.find_first_of(" \t");
        std::string timeText = line.substr(0, sp);
        double t = 0;
        if (!ReadNumber(timeText, t) || !std::isfinite(t) || t < 0)
            return fail("expected a time in seconds, found \"" + timeText + "\"");
        // Equal times are allowed and run in file order. Apply stops at the first action that is
        // not due, so it relies on this order.
        if (t < last) return fail("time goes back");
        last = t;
        std::string rest = sp == std::string::npos ? "" : Trim(line.substr(sp));
        size_t sp2 = rest.find_first_of(" \t");
        std::string verb = rest.substr(0, sp2);
        // Everything after the verb is one argument, so names may hold spaces: "2 click New Game"
        // gives time 2, verb "click" and argument "New Game".
        std::string arg = sp2 == std::string::npos ? "" : Trim(rest.substr(sp2));
        Action a;
        a.time = t;
        if (verb == "click") {
            if (arg.empty()) return fail("click needs a control name");
            a.kind = Kind::Click;
        } else if (verb == "key") {
            // Rejecting unknown names here lets Apply map the same text again without a check.
            if (ScriptKey(arg) == Input::Key::Unknown) return fail("unknown key \"" + arg + "\"");
            a.kind = Kind::Key;
        } else if (verb == "dump") {
            if (!arg.empty()) return fail("dump takes nothing after it");
            a.kind = Kind::Dump;
        } else {
            return fail("unknown action \"" + verb + "\" (click, key or dump)");
        }
        a.argument = arg;
        actions_.push_back(std::move(a));
    }
    return true;
}

bool UIScript::Load(const std::string& file, std::string* error) {
    auto text = ReadRegularFile(file, kMaxScriptFileBytes, error);
    return text && Parse(*text, file, error);
}

void UIScript::Apply(double realTime, std::ostream& out) {
    // One call performs all the actions that are due, so a long frame skips none. The small margin
    // absorbs rounding in the time.
    while (next_ < actions_.size() && actions_[next_].time <= realTime + 1e-9) {
        // The cursor moves before the action runs, so a click that fails is reported once and not
        // tried again.
        const Action& a = actions_[next_++];
        switch (a.kind) {
            case Kind::Click:
                // Printed whatever the engine log says: the script's author needs to know.
                if (!UI::ClickByName(a.argument))
                    out << "warning: ui script at " << a.time
                        << " s: click not done: " << UI::ClickProblem(a.argument) << std::endl;
                break;
            case Kind::Key: {
                // Pressed and released before the next frame: that frame reads a press.
                Input::Key k = ScriptKey(a.argument);
                Input::InjectKey(k, true);
                Input::InjectKey(k, false);
                break;
            }
            case Kind::Dump: {
                ClickableDump dump{UI::ClickableNames(), a.time};
                out << Json::ToJson(dump) << std::endl;
                break;
            }
        }
    }
}

void UIScript::Apply(double realTime) { Apply(realTime, std::cout); }

}  // namespace Engine
