#pragma once
// Saved counters (jumps, attempts, statistics) stop at the largest whole number
// instead of wrapping round when a save holds a huge value.
#include <climits>

namespace Bontu::Model {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

}  // namespace Bontu::Model
