/*
 * Writes the title, tempo, first beat and duration of each score as one JSON object per line, with
 * text escaped by Quoted and figures printed by Number.
 */
#include "TempoFile.h"

#include <cstdio>

namespace MusicGen {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Number(double value) {
    char text[32];
    // Six significant digits: 123.456789 prints as 123.457.
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

std::string TempoJson(const std::vector<Score>& levels) {
    std::string out = "{\"levels\":[\n";
    for (size_t i = 0; i < levels.size(); ++i) {
        const Score& s = levels[i];
        out += "  {\"title\":" + Quoted(s.title) + ",\"bpm\":" + Number(s.bpm) +
               ",\"firstBeat\":" + Number(s.firstBeat) + ",\"duration\":" + Number(s.Duration()) +
               "}" + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

}  // namespace MusicGen
