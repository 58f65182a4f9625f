#pragma once
// Floating-point numbers to and from text: the shortest text that reads back as the same
// value, and the reading of a whole text as a number. std::to_chars and std::from_chars do
// it where the standard library has them for floating point; where it has not (the web
// toolchain), printf and strtod do, giving the same values.
#include <string_view>

namespace Engine {

// Writes v into [first, last) (32 characters hold any value); returns the end of the text.
char* WriteShortest(char* first, char* last, double v);
char* WriteShortest(char* first, char* last, float v);

// Reads the whole of `text` as a decimal number (an optional '-', digits with an optional
// fraction and exponent; no spaces, '+' or hexadecimal). False, with out unchanged, when it
// is not one or is out of range.
bool ReadNumber(std::string_view text, double& out);

namespace detail {
// The printf and strtod forms, built everywhere so that both can be checked.
char* PrintShortest(char* first, char* last, double v);
char* PrintShortest(char* first, char* last, float v);
bool ScanNumber(std::string_view text, double& out);
}  // namespace detail

}  // namespace Engine
