/*
 * Maps linear progress to eased progress with one closed formula per curve. EaseValue settles both
 * ends itself and picks the formula by the enum, and the three bounce curves are all built from
 * OutBounce. Nothing is stored between calls, so equal arguments give equal results.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

namespace {
// Sets how far the back curves swing out: with this value InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;

// Four parabolas with the same steepness, each shifted to its own low point. The first ends at t =
// 1/2.75 with the value 1; the next ones dip to 0.75, 0.9375 and 0.984375, so every rebound is
// smaller, and the last is back at 1 when t = 1.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease e, float t) {
    // Exact ends matter because some formulas miss them: InExpo would give 2^-10, about 0.001, at
    // 0. The limits also keep the square roots of the circular curves from going negative.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    using std::cos;
    using std::pow;
    using std::sin;
    using std::sqrt;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - cos(t * kPi / 2);
        case Ease::OutSine:
            return sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(cos(kPi * t) - 1) / 2;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - pow(1 - t, 3.0f);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1 - pow(1 - t, 4.0f);
        case Ease::InOutQuart:
            return t < 0.5f ? 8 * pow(t, 4.0f) : 1 - pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InExpo:
            return pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return 1 - pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? pow(2.0f, 20 * t - 10) / 2 : (2 - pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InCirc:
            return 1 - sqrt(1 - t * t);
        case Ease::OutCirc:
            return sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - sqrt(1 - 4 * t * t)) / 2
                            : (sqrt(1 - pow(-2 * t + 2, 2.0f)) + 1) / 2;
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Each half is scaled to half height, so the constant is enlarged to keep the swing
            // near 0.1.
            const float c = kBack * 1.525f;
            return t < 0.5f ? (pow(2 * t, 2.0f) * ((c + 1) * 2 * t - c)) / 2
                            : (pow(2 * t - 2, 2.0f) * ((c + 1) * (t * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            return -pow(2.0f, 10 * t - 10) * sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return pow(2.0f, -10 * t) * sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            const float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(pow(2.0f, 20 * t - 10) * sin((20 * t - 11.125f) * c)) / 2
                            : (pow(2.0f, -20 * t + 10) * sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            // The out curve turned round in time and value; InOutBounce joins a half-size copy of
            // each at 0.5.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        // Not a curve; like any value outside the enum it falls through to linear progress.
        case Ease::Count:
            break;
    }
    return t;
}

}  // namespace Engine
