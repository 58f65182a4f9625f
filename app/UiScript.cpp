/*
 * Script text is checked completely before anything runs: ParseUiScript turns each line into an
 * action or rejects the whole script with its line number. Advance then walks the list with a
 * single index, which works because the parser refuses times that go back. It is meant to be
 * called once per frame, since each call first releases the keys that the previous one pressed.
 */
#include "app/UiScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace App {

bool ParseUiScript(const std::string& text, const std::string& source, std::vector<UiAction>& out,
                   std::string* error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    double last = 0;
    // Captures by reference, so the message has the current line number, and clears out so that no
    // partial script is returned.
    auto fail = [&](const std::string& what) {
        if (error) *error = source + ":" + std::to_string(lineNo) + ": " + what;
        out.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto hash = line.find('#');
        // A # cuts the line wherever it stands, so object names cannot contain one.
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string t, verb;
        if (!(ls >> t)) continue;
        char* end = nullptr;
        double time = std::strtod(t.c_str(), &end);
        // The whole word must be a number: "1.5s", "nan" and "-1" are refused.
        if (!end || *end != '\0' || !std::isfinite(time) || time < 0)
            return fail("bad time \"" + t + "\"");
        // Equal times are allowed and run in file order.
        if (time < last) return fail("times must not go back");
        last = time;
        if (!(ls >> verb)) return fail("expected click, key or dump");
        std::string rest;
        std::getline(ls, rest);
        auto first = rest.find_first_not_of(" \t");
        // Trims the ends, including the \r of Windows line endings, but keeps inner spaces, so
        // "Play Button" stays one name.
        rest = first == std::string::npos
                   ? ""
                   : rest.substr(first, rest.find_last_not_of(" \t\r") - first + 1);
        UiAction a;
        a.time = time;
        if (verb == "click") {
            if (rest.empty()) return fail("click needs an object name");
            a.kind = UiAction::Kind::Click;
        } else if (verb == "key") {
            if (rest == "Up") rest = "UpArrow";
            if (rest == "Enter") rest = "Return";
            // Checked here so that Advance never has to inject an unknown key.
            if (Engine::Input::KeyFromName(rest) == Engine::Input::Key::Unknown)
                return fail("unknown key \"" + rest + "\"");
            a.kind = UiAction::Kind::Key;
        } else if (verb == "dump") {
            if (!rest.empty()) return fail("dump takes nothing after it");
            a.kind = UiAction::Kind::Dump;
        } else {
            return fail("expected click, key or dump, not \"" + verb + "\"");
        }
        a.argument = rest;
        out.push_back(a);
    }
    return true;
}

void UiScript::Advance(double realTime) {
    for (auto& k : releaseNext_) Engine::Input::InjectKey(Engine::Input::KeyFromName(k), false);
    releaseNext_.clear();
    // The tolerance keeps a summed time of 0.4999999999 from delaying an action set for 0.5. After
    // a long frame all overdue actions run in this one call.
    while (next_ < actions_.size() && actions_[next_].time <= realTime + 1e-9) {
        const UiAction& a = actions_[next_++];
        switch (a.kind) {
            case UiAction::Kind::Click:
                // A missing control only gives a warning; the click is not tried again.
                if (!Engine::UI::ClickByName(a.argument))
                    std::fprintf(stderr, "[warning] --ui: no clickable control named \"%s\"\n",
                                 a.argument.c_str());
                break;
            case UiAction::Kind::Key:
                Engine::Input::InjectKey(Engine::Input::KeyFromName(a.argument), true);
                releaseNext_.push_back(a.argument);
                break;
            case UiAction::Kind::Dump: {
                // Names A and B give {"clickable":["A","B"]}, and no names give an empty list.
                std::string line = "{\"clickable\":[";
                bool firstName = true;
                for (auto& n : Engine::UI::ClickableNames()) {
                    line += (firstName ? "\"" : ",\"") + n + "\"";
                    firstName = false;
                }
                std::fprintf(stderr, "%s]}\n", line.c_str());
                break;
            }
        }
    }
}

}  // namespace App
