#pragma once
// The curves of the easing engine: EasingType selects one, EaseData pairs it with its
// rate, EaseMethods holds the formulas (32-bit float arithmetic throughout).
#include <cstdint>

#include "engine/core/Reflect.h"

namespace Bontu::Easing {

enum class EasingType : int32_t {
    none = 0,
    easeInOut = 1,
    easeIn = 2,
    easeOut = 3,
    elasticInOut = 4,
    elasticIn = 5,
    elasticOut = 6,
    bounceInOut = 7,
    bounceIn = 8,
    bounceOut = 9,
    exponentialInOut = 10,
    exponentialIn = 11,
    exponentialOut = 12,
    sineInOut = 13,
    sineIn = 14,
    sineOut = 15,
    backInOut = 16,
    backIn = 17,
    backOut = 18
};

struct EaseMethods {
    static constexpr float C1 = 1.70158f;
    static constexpr float C2 = 2.5949094f;
    static constexpr float C3 = 2.70158f;

    static float EaseInOut(float x, float rate);
    static float EaseIn(float x, float rate);
    static float EaseOut(float x, float rate);
    static float ElasticInOut(float x, float rate);
    static float ElasticIn(float x, float rate);
    static float ElasticOut(float x, float rate);
    static float BounceInOut(float x);
    static float BounceIn(float x);
    static float BounceOut(float x);
    static float ExponentialInOut(float x);
    static float ExponentialIn(float x);
    static float ExponentialOut(float x);
    static float SineInOut(float x);
    static float SineIn(float x);
    static float SineOut(float x);
    static float BackInOut(float x);
    static float BackIn(float x);
    static float BackOut(float x);
};

struct EaseData {
    EasingType Type = EasingType::none;
    // Exponent of the power curves, blend and frequency of the elastic ones.
    float EaseRate = 0;
    BR_FIELDS(Type, EaseRate)

    constexpr EaseData() = default;
    constexpr EaseData(EasingType type, float easeRate) : Type(type), EaseRate(easeRate) {}
    static const EaseData defaultValue;

    // The curve at progress x; types outside the table return x.
    float Evaluate(float x) const;
};

inline constexpr EaseData EaseData::defaultValue{EasingType::none, 2.0f};

}  // namespace Bontu::Easing
