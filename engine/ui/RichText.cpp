/*
 * Splits marked-up text into runs of equal style in one pass from left to right. Parse keeps a
 * stack of colours and a count of open bold tags, and each piece of text or sprite takes its style
 * from their current state. Attribute values go through ParseColor and ParseInt, and a tag whose
 * value they refuse falls through to being shown as written. Nothing is kept between calls.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace Engine::RichText {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips quotes as well as spaces, so a quoted attribute value reads the same as a bare one.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\''))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\''))
        s.remove_suffix(1);
    return s;
}

bool ParseInt(std::string_view s, int& out) {
    s = Trim(s);
    if (s.empty()) return false;
    // from_chars stops at the first non-digit, so the end check is what refuses 12x; out may
    // already hold 12 by then.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

bool ParseColor(std::string_view text, Color& out) {
    text = Trim(text);
    if (!text.empty() && text[0] == '#') {
        std::string_view h = text.substr(1);
        for (char c : h)
            if (HexDigit(c) < 0) return false;
        // Alpha stays 1 when the text gives only three channels.
        float v[4] = {1, 1, 1, 1};
        if (h.size() == 3 || h.size() == 4) {
            // Times 17 doubles the digit: F gives 15 * 17 = 255 and 8 gives 136, the same as 88 in
            // the long form.
            for (size_t i = 0; i < h.size(); ++i) v[i] = HexDigit(h[i]) * 17 / 255.0f;
        } else if (h.size() == 6 || h.size() == 8) {
            for (size_t i = 0; i < h.size() / 2; ++i)
                v[i] = (HexDigit(h[2 * i]) * 16 + HexDigit(h[2 * i + 1])) / 255.0f;
        } else {
            return false;
        }
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
    struct Named {
        const char* name;
        Color c;
    };
    static const Named names[] = {
        {"white", {1, 1, 1}},         {"black", {0, 0, 0}},
        {"red", {1, 0, 0}},           {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},          {"yellow", {1, 0.92f, 0.016f}},
        {"cyan", {0, 1, 1}},          {"magenta", {1, 0, 1}},
        {"orange", {1, 0.5f, 0}},     {"grey", {0.5f, 0.5f, 0.5f}},
        {"gray", {0.5f, 0.5f, 0.5f}}, {"purple", {0.63f, 0.13f, 0.94f}},
    };
    std::string l = Lower(text);
    for (auto& n : names)
        if (l == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool baseBold, bool rich) {
    std::vector<TextRun> runs;
    // baseColor stays at the bottom, since a closing tag pops only what lies above it, so back()
    // is valid even with surplus closing tags.
    std::vector<Color> colors{baseColor};
    int boldDepth = 0;
    auto style = [&] {
        TextRun r;
        r.color = colors.back();
        r.bold = baseBold || boldDepth > 0;
        return r;
    };
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        TextRun st = style();
        // Text joins the last run when the style matches, so tags without effect do not split it.
        // A sprite run is not extended, as its text must stay empty.
        if (!runs.empty() && runs.back().sprite < 0 && runs.back().color == st.color &&
            runs.back().bold == st.bold) {
            runs.back().text.append(s);
            return;
        }
        st.text = std::string(s);
        runs.push_back(std::move(st));
    };
    if (!rich) {
        append(text);
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, lt - i));
        size_t gt = text.find('>', lt + 1);
        size_t nextLt = text.find('<', lt + 1);
        // Another '<' before the next '>' means this one opens no tag. Only this character is
        // consumed, so a real tag that follows is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            // A lone '<' is text.
            append(text.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        std::string_view tag = text.substr(lt + 1, gt - lt - 1);
        // The name ends at the first '=' or space; with neither, substr gets npos and takes the
        // whole tag.
        std::string name = Lower(tag.substr(0, tag.find_first_of("= ")));
        std::string_view value;
        if (auto eq = tag.find('='); eq != std::string_view::npos) value = tag.substr(eq + 1);
        bool known = true;
        Color c;
        int n = 0;
        if (name == "b") {
            ++boldDepth;
        } else if (name == "/b") {
            if (boldDepth > 0) --boldDepth;
        } else if (name == "i" || name == "/i") {
            // No italic face: the text shows upright.
        } else if (name == "color" && RichText::ParseColor(value, c)) {
            colors.push_back(c);
        } else if (name == "/color") {
            if (colors.size() > 1) colors.pop_back();
        } else if (name == "br") {
            append("\n");
        } else if (name == "sprite" && ParseInt(value, n)) {
            TextRun r = style();
            r.sprite = n;
            runs.push_back(std::move(r));
        } else if (name == "sprite" && tag.find("index=") != std::string_view::npos &&
                   ParseInt(tag.substr(tag.find("index=") + 6), n)) {
            // Reached when another attribute comes before index=. The number must run to the end
            // of the tag, so index has to come last.
            TextRun r = style();
            r.sprite = n;
            runs.push_back(std::move(r));
        } else {
            known = false;
        }
        if (!known) append(text.substr(lt, gt - lt + 1));
        i = gt + 1;
    }
    return runs;
}

}  // namespace Engine::RichText
