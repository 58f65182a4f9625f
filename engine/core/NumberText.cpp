/*
 * Does the same two jobs by two routes: the standard library's to_chars and from_chars, or printf
 * and strtod. The #if picks the route behind WriteShortest and ReadNumber, while the detail
 * functions are compiled either way. Callers should take the returned pointer as the end of the
 * text, not look for a terminator.
 */
#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Engine {

namespace {

// The fewest significant digits that read back as v.
template <class T>
char* Shortest(char* first, char* last, T v, int maxDigits) {
    const auto size = static_cast<size_t>(last - first);
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        // Reading back is compared after rounding to T, so the float 0.1f is done at one digit,
        // "0.1", although its exact value is longer.
        n = std::snprintf(first, size, "%.*g", digits, static_cast<double>(v));
        // On a print error or too small a buffer, returning first means an empty text.
        if (n < 0 || static_cast<size_t>(n) >= size) return first;
        if (static_cast<T>(std::strtod(first, nullptr)) == v) break;
    }
    return first + n;
}

bool Digits(std::string_view s, size_t& i) {
    size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i > start;
}

}  // namespace

namespace detail {

// 17 digits for a double and 9 for a float are enough to restore any finite value.
char* PrintShortest(char* first, char* last, double v) { return Shortest(first, last, v, 17); }
char* PrintShortest(char* first, char* last, float v) { return Shortest(first, last, v, 9); }

bool ScanNumber(std::string_view text, double& out) {
    // The form from_chars accepts, checked first, as strtod takes more (spaces, '+', hex).
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    bool whole = Digits(text, i);
    bool fraction = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = Digits(text, i);
    }
    // Digits on one side of the point are enough: "5." and ".5" pass, "." does not.
    if (!whole && !fraction) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!Digits(text, i)) return false;
    }
    if (i != text.size()) return false;
    // strtod needs a terminating null, which a string_view need not have.
    std::string copy(text);
    // strtod sets errno on a range error but does not reset it, so an old value must be cleared.
    errno = 0;
    double v = std::strtod(copy.c_str(), nullptr);
    // Out of range either way, as from_chars has it.
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

char* WriteShortest(char* first, char* last, double v) { return std::to_chars(first, last, v).ptr; }
char* WriteShortest(char* first, char* last, float v) { return std::to_chars(first, last, v).ptr; }

bool ReadNumber(std::string_view text, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping early is a failure too: "12px" parses as 12 but leaves p short of the end.
    if (ec != std::errc() || p != text.data() + text.size()) return false;
    out = v;
    return true;
}

#else

char* WriteShortest(char* first, char* last, double v) {
    return detail::PrintShortest(first, last, v);
}
char* WriteShortest(char* first, char* last, float v) {
    return detail::PrintShortest(first, last, v);
}
bool ReadNumber(std::string_view text, double& out) { return detail::ScanNumber(text, out); }

#endif

}  // namespace Engine
