/*
 * Turns a progress x, normally 0 to 1, into an eased fraction. Evaluate picks the formula from
 * Type and hands EaseRate to the power and elastic curves; the other curves ignore it. Results are
 * not clamped, so elastic and back curves can leave the range 0 to 1 on the way. The functions
 * keep no state between calls.
 */
#include "game/easing/EaseData.h"

#include <algorithm>
#include <cmath>

namespace Bontu::Easing {

namespace {
constexpr float kPi = 3.1415927f;
float Exp2(float y) { return std::exp2(y); }
float Pow(float x, float r) { return std::pow(x, r); }

// The bounce-out shape.
float Bounce(float x) {
    // n is 2.75 squared, so the first arc reaches 1 at x = 1/2.75. Later arcs are the same
    // parabola moved along and lifted to be 1 at both their ends: x = 0.5 falls in the second, u
    // is about -0.04545, and the result is 0.015625 + 0.75 = 0.765625.
    constexpr float n = 7.5625f;
    if (x < 1.0f / 2.75f) return n * x * x;
    if (x < 2.0f / 2.75f) {
        float u = x - 1.5f / 2.75f;
        return n * u * u + 0.75f;
    }
    if (x < 2.5f / 2.75f) {
        float u = x - 2.25f / 2.75f;
        return n * u * u + 0.9375f;
    }
    float u = x - 2.625f / 2.75f;
    return n * u * u + 0.984375f;
}

// The blend parameters of the elastic curves.
struct Elastic {
    float h, a, A, k;
    // r moves weight from the sine wave to an exponential term. r = 0 gives h = 0 and A = 1, the
    // wave alone; r = 1 gives h = a = A = 0.5, half of each; r = 2 gives A = 0, no wave. Above 2,
    // A stays 0 and k grows, r = 4 giving 0.1.
    explicit Elastic(float r) {
        h = r / 2;
        a = 1 - h;
        A = std::clamp(a, 0.0f, 1.0f);
        k = h > 1 ? (h - 1) / 10 : 0;
    }
};
}  // namespace

float EaseMethods::EaseInOut(float x, float r) {
    // The factor 2^(r-1) makes both halves give 0.5 at the middle for any r. With r = 2, x = 0.25
    // gives 2 * 0.0625 = 0.125.
    if (x < 0.5f) return Exp2(r - 1) * Pow(x, r);
    return 1 - 0.5f * Pow(2 - 2 * x, r);
}
float EaseMethods::EaseIn(float x, float r) { return Pow(x, r); }
float EaseMethods::EaseOut(float x, float r) { return 1 - Pow(1 - x, r); }

float EaseMethods::ElasticIn(float x, float r) {
    // The ends are returned outright because the formula only comes near 0: with r = 1 it would
    // give about -0.00024 here.
    if (x == 0) return 0;
    if (x == 1) return 1;
    Elastic e(r);
    float S = e.A * std::sin((10 * x - 10.75f) * (e.a * 4 * kPi / 3));
    float u = x - e.k;
    // The zero case needs k > 0, since x = 0 has already returned.
    float E = u == 0 ? 0 : Exp2(10 * u - 10);
    return -Exp2(10 * x - 10) * (S - e.h * E);
}

float EaseMethods::ElasticOut(float x, float r) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    Elastic e(r);
    float S = e.A * std::sin((10 * x - 0.75f) * (e.a * 4 * kPi / 3));
    float E = Exp2(-10 * (x + e.k));
    return Exp2(-10 * x) * (S - e.h * E) + 1;
}

float EaseMethods::ElasticInOut(float x, float r) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    Elastic e(r);
    float S = e.A * std::sin((20 * x - 11.125f) * (e.a * 4 * kPi / 4.5f));
    if (x < 0.5f) {
        float E = Exp2(20 * (x - e.k) - 10);
        return -0.5f * Exp2(20 * x - 10) * (S - e.h * E);
    }
    float E = Exp2(10 - 20 * (x + e.k));
    return 0.5f * Exp2(10 - 20 * x) * (S - e.h * E) + 1;
}

float EaseMethods::BounceInOut(float x) {
    // Each half is a Bounce at double speed and half height: x = 0.25 gives 0.5 * (1 - 0.765625) =
    // 0.1171875.
    if (x < 0.5f) return 0.5f * (1 - Bounce(1 - 2 * x));
    return 0.5f * (Bounce(2 * x - 1) + 1);
}
float EaseMethods::BounceIn(float x) { return 1 - Bounce(1 - x); }
float EaseMethods::BounceOut(float x) { return Bounce(x); }

float EaseMethods::ExponentialInOut(float x) {
    if (x == 0) return 0;
    if (x == 1) return 1;
    if (x < 0.5f) return 0.5f * Exp2(20 * x - 10);
    return 0.5f * (2 - Exp2(10 - 20 * x));
}
float EaseMethods::ExponentialIn(float x) { return x == 0 ? 0 : Exp2(10 * x - 10); }
float EaseMethods::ExponentialOut(float x) { return x == 1 ? 1 : 1 - Exp2(-10 * x); }

float EaseMethods::SineInOut(float x) { return -0.5f * (std::cos(kPi * x) - 1); }
float EaseMethods::SineIn(float x) { return 1 - std::cos(0.5f * kPi * x); }
float EaseMethods::SineOut(float x) { return std::sin(0.5f * kPi * x); }

float EaseMethods::BackInOut(float x) {
    // 7.189819 is 2 * (C2 + 1), which makes both halves give 0.5 at x = 0.5.
    if (x < 0.5f) return 0.5f * (2 * x) * (2 * x) * (7.189819f * x - C2);
    float u = 2 * x - 2;
    return 0.5f * (u * u * (3.5949094f * u + C2) + 2);
}
// C3 is C1 + 1, so the curve ends at 1 after dipping below 0: x = 0.5 gives about -0.0877.
float EaseMethods::BackIn(float x) { return C3 * x * x * x - C1 * x * x; }
float EaseMethods::BackOut(float x) {
    float u = x - 1;
    return 1 + C3 * u * u * u + C1 * u * u;
}

float EaseData::Evaluate(float x) const {
    float r = EaseRate;
    switch (Type) {
        case EasingType::easeInOut:
            return EaseMethods::EaseInOut(x, r);
        case EasingType::easeIn:
            return EaseMethods::EaseIn(x, r);
        case EasingType::easeOut:
            return EaseMethods::EaseOut(x, r);
        case EasingType::elasticInOut:
            return EaseMethods::ElasticInOut(x, r);
        case EasingType::elasticIn:
            return EaseMethods::ElasticIn(x, r);
        case EasingType::elasticOut:
            return EaseMethods::ElasticOut(x, r);
        case EasingType::bounceInOut:
            return EaseMethods::BounceInOut(x);
        case EasingType::bounceIn:
            return EaseMethods::BounceIn(x);
        case EasingType::bounceOut:
            return EaseMethods::BounceOut(x);
        case EasingType::exponentialInOut:
            return EaseMethods::ExponentialInOut(x);
        case EasingType::exponentialIn:
            return EaseMethods::ExponentialIn(x);
        case EasingType::exponentialOut:
            return EaseMethods::ExponentialOut(x);
        case EasingType::sineInOut:
            return EaseMethods::SineInOut(x);
        case EasingType::sineIn:
            return EaseMethods::SineIn(x);
        case EasingType::sineOut:
            return EaseMethods::SineOut(x);
        case EasingType::backInOut:
            return EaseMethods::BackInOut(x);
        case EasingType::backIn:
            return EaseMethods::BackIn(x);
        case EasingType::backOut:
            return EaseMethods::BackOut(x);
        default:
            return x;
    }
}

}  // namespace Bontu::Easing
