/*
 * Draws every number from one hidden 64-bit state, so the same seed and the same order of calls
 * repeat the same sequence.
 */
#include "engine/core/Random.h"

namespace Engine::Random {
namespace {
uint64_t gState = 0x853c49e6748fea9bULL;
uint32_t Next() {
    // PCG32: small, fast and the same on every platform.
    uint64_t old = gState;
    gState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right by rot; the mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}
}  // namespace

void Seed(uint64_t seed) {
    gState = 0;
    Next();
    gState += seed + 0x853c49e6748fea9bULL;
    Next();
}

float Value() { return static_cast<float>(Next()) / 4294967295.0f; }

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int min, int max) {
    // Also keeps the modulus below from being zero.
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(max - min);
    return min + static_cast<int>(Next() % span);
}

}  // namespace Engine::Random
