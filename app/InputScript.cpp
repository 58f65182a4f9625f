/*
 * Reads input scripts from disk and turns their text into events in time order. Reading is
 * separate from parsing so that a shipped replay, fetched through Engine::Resources, goes through
 * the same parser.
 */
#include "app/InputScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/FileRead.h"

namespace App {

bool ReadScriptFile(const std::string& file, std::string& text, std::string* error) {
    auto bytes = Engine::ReadRegularFile(file, Engine::kMaxScriptFileBytes, error);
    if (!bytes) return false;
    text = std::move(*bytes);
    return true;
}

bool ParseInputScript(const std::string& text, const std::string& source,
                      std::vector<InputEvent>& out, std::string* error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Below every accepted time, so a first event at 0 passes the order check.
    double last = -1;
    auto fail = [&](const std::string& what) {
        if (error) *error = source + ":" + std::to_string(lineNo) + ": " + what;
        out.clear();
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        auto hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ls(line);
        std::string t, what, extra;
        // Blank and comment-only lines are skipped but still counted, which keeps the line numbers
        // in errors right.
        if (!(ls >> t)) continue;
        if (!(ls >> what) || (ls >> extra))
            return fail("expected \"<seconds> down\" or \"<seconds> up\"");
        char* end = nullptr;
        double time = std::strtod(t.c_str(), &end);
        if (!end || *end != '\0' || !std::isfinite(time) || time < 0)
            return fail("bad time \"" + t + "\"");
        if (what != "down" && what != "up")
            return fail("expected down or up, not \"" + what + "\"");
        // Equal times pass. InputPlayer::Advance stops at the first event still to come, so a
        // later line with an earlier time would be delivered late.
        if (time < last) return fail("times must not go back");
        last = time;
        out.push_back({time, what == "down"});
    }
    return true;
}

}  // namespace App
