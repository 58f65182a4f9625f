// Numbers to and from text: the standard library's conversions and the printf and strtod
// ones the web build uses must read and write the same values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/core/NumberText.h"

namespace {

using Engine::ReadNumber;
using Engine::WriteShortest;
using Engine::detail::PrintShortest;
using Engine::detail::ScanNumber;

// The significant digits of a number's text, without sign, point, exponent or the zeros
// at either end.
std::string Significant(const std::string& text) {
    // Cutting at the e first keeps the digits of the exponent out: 2.50e-07 leaves 250, which ends
    // as 25.
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE")))
        if (c >= '0' && c <= '9') digits += c;
    // For zero no other digit is found, so npos as the count clears the whole string. In the next
    // line npos + 1 then wraps to 0, which is a valid position in an empty string.
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
}

template <class T>
void ExpectSameShortest(T v) {
    char a[32], b[32];
    std::string standard(a, WriteShortest(a, a + sizeof a, v));
    std::string printed(b, PrintShortest(b, b + sizeof b, v));
    EXPECT_EQ(static_cast<T>(std::strtod(printed.c_str(), nullptr)), v) << printed;
    // Only the digits are compared, because the two writers may choose different notations for one
    // value, such as 100 and 1e+02.
    EXPECT_EQ(Significant(printed), Significant(standard)) << printed << " / " << standard;
}

TEST(NumberText, BothWaysWriteTheShortestTextThatReadsBack) {
    // 5e-324 is the smallest subnormal double, and 0.30000000000000004 needs all 17 significant
    // digits to differ from 0.3.
    for (double v : {0.0, 1.0, -2.5, 0.1, 1.0 / 3, 100.0, 123456.789, 1e300, -1e-300, 5e-324,
                     std::numeric_limits<double>::max(), 0.30000000000000004})
        ExpectSameShortest(v);
    for (float v : {0.0f, 0.1f, -1.5f, 1.0f / 3, 16777216.0f, 3.4e38f, 1e-45f, 0.7f})
        ExpectSameShortest(v);
}

TEST(NumberText, BothWaysReadTheSameTexts) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The whole text must be a number: spaces, a leading plus and hexadecimal are refused, though
    // strtod alone would take them. 1e400 is refused because it overflows a double.
    const Case cases[] = {
        {"0", true, 0},      {"12", true, 12},    {"-3.25", true, -3.25},  {".5", true, 0.5},
        {"5.", true, 5},     {"1e3", true, 1000}, {"2.5E-2", true, 0.025}, {"1e+2", true, 100},
        {"", false, 0},      {"-", false, 0},     {".", false, 0},         {"+1", false, 0},
        {" 1", false, 0},    {"1 ", false, 0},    {"1e", false, 0},        {"0x10", false, 0},
        {"1e400", false, 0}, {"1.2.3", false, 0}, {"12abc", false, 0},
    };
    for (const auto& c : cases) {
        for (auto read : {&ReadNumber, &ScanNumber}) {
            // No case has the value -7, so finding it afterwards proves that a refused text leaves
            // the output untouched.
            double out = -7;
            EXPECT_EQ(read(c.text, out), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(out, c.ok ? c.value : -7) << '"' << c.text << '"';
        }
    }
}

}  // namespace
