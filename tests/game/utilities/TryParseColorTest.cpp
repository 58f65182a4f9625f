/*
 * Two tables of cases, one for turning a text into a colour and one for finding the page on which
 * an item stands.
 */
#include <gtest/gtest.h>

#include "game/utilities/Calculate.h"
#include "game/utilities/TryParseColor.h"

using Bontu::Utilities::Calculate;
using Bontu::Utilities::TryParseColor;
using Engine::Color;

namespace {

// Channels are fractions of 255, so they are compared with a small tolerance.
void ExpectColor(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 1e-6);
    EXPECT_NEAR(got.g, want.g, 1e-6);
    EXPECT_NEAR(got.b, want.b, 1e-6);
    EXPECT_NEAR(got.a, want.a, 1e-6);
}

// In the short forms each digit counts double: "#F008" reads as FF 00 00 88 and gives an alpha of
// 0x88 / 255. Refused texts give black with alpha 0, and names match in either case.
TEST(TryParseColorTest, AcceptedAndRefusedForms) {
    struct Case {
        const char* text;
        Color want;
    };
    const Color none{0, 0, 0, 0};
    const Case cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.0f}},
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff7f", {0, 1, 127 / 255.0f, 1}},
        {"#F00", {1, 0, 0, 1}},
        {"#F008", {1, 0, 0, 0x88 / 255.0f}},
        {"#1A2B3C4D", {0x1A / 255.0f, 0x2B / 255.0f, 0x3C / 255.0f, 0x4D / 255.0f}},
        {"red", {1, 0, 0, 1}},
        {"White", {1, 1, 1, 1}},
        {"FF0000", none},  // no "#"
        {"", none},
        {"#", none},
        {"#FF00", {1, 1, 0, 0}},  // four digits are #RGBA
        {"#FF000", none},         // five digits
        {"#FF0000800", none},     // nine digits
        {"#GG0000", none},
        {"#FF 000", none},
        {"notacolour", none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectColor(TryParseColor::ParseColor(c.text), c.want);
    }
}

// The page is the id divided by the page size, rounded down: 47 / 8 gives 5. Page 6 and beyond, a
// negative id and a page size of 0 all give 0.
TEST(CalculateTest, PageOfAnItem) {
    struct Case {
        int total, id, page;
    };
    const Case cases[] = {
        {8, 0, 0},  {8, 7, 0},  {8, 8, 1},  {8, 15, 1},
        {8, 40, 5}, {8, 47, 5}, {8, 48, 0},  // beyond six pages
        {8, -1, 0}, {0, 3, 0},  {1, 5, 5},  {12, 30, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "," + std::to_string(c.id));
        EXPECT_EQ(Calculate::GetStartId(c.total, c.id), c.page);
    }
}

}  // namespace
