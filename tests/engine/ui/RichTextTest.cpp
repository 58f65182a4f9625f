/*
 * Checks how RichText cuts marked-up text into styled runs and how it reads colour strings. Two
 * small builders make the expected runs, and each table row compares the whole list for one input,
 * so a run that is split, merged or lost also fails.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace Engine;

namespace {
const Color W{1, 1, 1, 1};
// The last field is the sprite number; -1 marks a run of text.
TextRun T(std::string s, Color c = W, bool bold = false) { return {std::move(s), c, bold, -1}; }
TextRun S(int n, Color c = W) { return {"", c, false, n}; }
}  // namespace

TEST(RichTextTest, ParsesColourBoldAndSprites) {
    const Color red{1, 0, 0, 1};
    const Color half{0, 1, 0, 0x80 / 255.0f};
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {T("plain")}},
        {" <sprite=3> Neon Steps", {T(" "), S(3), T(" Neon Steps")}},
        {"<sprite index=9>", {S(9)}},
        {"a<color=#FF0000>b<b>c</b></color>d", {T("a"), T("b", red), T("c", red, true), T("d")}},
        {"<color=#00FF0080>x</color>", {T("x", half)}},
        {"<color=red>x", {T("x", red)}},
        // Not understood: shown as written, the rest goes on.
        {"<wave>hi</wave>", {T("<wave>hi</wave>")}},
        {"<color=nope>x", {T("<color=nope>x")}},
        {"<sprite=x>y", {T("<sprite=x>y")}},
        {"1 < 2 <b>ok", {T("1 < 2 "), T("ok", W, true)}},
        {"open <b", {T("open <b")}},
        {"</b></color>end", {T("end")}},
        {"a<br>b", {T("a\nb")}},
        {"", {}},
    };
    for (auto& c : cases) EXPECT_EQ(RichText::Parse(c.text, W, false), c.runs) << c.text;
    // With the fourth argument false, tags are not read and stay in one plain run.
    EXPECT_EQ(RichText::Parse("<b>x</b>", W, false, false), (std::vector<TextRun>{T("<b>x</b>")}));
}

TEST(RichTextTest, ColourTexts) {
    Color c;
    EXPECT_TRUE(RichText::ParseColor("#fff", c));
    EXPECT_EQ(c, (Color{1, 1, 1, 1}));
    EXPECT_TRUE(RichText::ParseColor("#33669980", c));
    EXPECT_NEAR(c.g, 0x66 / 255.0f, 1e-6f);
    EXPECT_NEAR(c.a, 0x80 / 255.0f, 1e-6f);
    // Five digits, letters that are not hex, nothing at all, a bare # and an unknown name are each
    // refused.
    for (const char* bad : {"#12345", "#ggg", "", "#", "rainbow"})
        EXPECT_FALSE(RichText::ParseColor(bad, c)) << bad;
}
