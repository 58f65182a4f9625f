#pragma once
// The one seedable random generator of the game.
#include <cstdint>

namespace Engine::Random {

void Seed(uint64_t seed);
// Uniform in [min, max].
float Range(float min, float max);
// Whole number in [min, max); min when the range is empty.
int Range(int min, int max);
float Value();  // [0, 1]

}  // namespace Engine::Random
