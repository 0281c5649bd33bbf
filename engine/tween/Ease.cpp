/*
 * Evaluate clamps the ends, then picks a curve by enum value. Most families are written once, as
 * the "in" shape that starts slowly, and Out and InOut derive the other two by mirroring it.
 * Bounce goes the other way: its "out" shape is the written one and Bounce mirrors that. Nothing
 * here keeps state, so the same input gives the same fraction.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
// Sets how deep Back dips below zero before it rises: with this value the lowest point is about
// -0.1, near t = 0.42.
constexpr float kBack = 1.70158f;

// Four parabolas that meet at 1. As n equals d squared, the first reaches 1 at t = 1 / d. Each
// later one is shifted to its own low point and raised, so the lows are 0.75, 0.9375 and 0.984375.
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

float InOut(float (*in)(float), float t) { return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2; }
float Pow2(float t) { return t * t; }
float Pow3(float t) { return t * t * t; }
float Pow4(float t) { return t * t * t * t; }
float Pow5(float t) { return t * t * t * t * t; }
// The power alone would give about 0.001 at t = 0, so zero is returned outright.
float Expo(float t) { return t <= 0 ? 0 : std::pow(2.f, 10 * t - 10); }
float Circ(float t) { return 1 - std::sqrt(1 - t * t); }
float Sine(float t) { return 1 - std::cos(t * kPi / 2); }
float Back(float t) { return (kBack + 1) * t * t * t - kBack * t * t; }
float Elastic(float t) {
    // InOut and Out can pass exactly 0 or 1 here, and the ends must come back unchanged.
    if (t <= 0 || t >= 1) return t;
    return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
}
float Bounce(float t) { return 1 - OutBounce(1 - t); }
float Out(float (*in)(float), float t) { return 1 - in(1 - t); }
}  // namespace

float Evaluate(Ease e, float t) {
    // Pins both ends exactly and keeps Circ's square root away from t above 1, where it would be
    // NaN.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return Sine(t);
        case Ease::OutSine:
            return Out(Sine, t);
        case Ease::InOutSine:
            return InOut(Sine, t);
        case Ease::InQuad:
            return Pow2(t);
        case Ease::OutQuad:
            return Out(Pow2, t);
        case Ease::InOutQuad:
            return InOut(Pow2, t);
        case Ease::InCubic:
            return Pow3(t);
        case Ease::OutCubic:
            return Out(Pow3, t);
        case Ease::InOutCubic:
            return InOut(Pow3, t);
        case Ease::InQuart:
            return Pow4(t);
        case Ease::OutQuart:
            return Out(Pow4, t);
        case Ease::InOutQuart:
            return InOut(Pow4, t);
        case Ease::InQuint:
            return Pow5(t);
        case Ease::OutQuint:
            return Out(Pow5, t);
        case Ease::InOutQuint:
            return InOut(Pow5, t);
        case Ease::InExpo:
            return Expo(t);
        case Ease::OutExpo:
            return Out(Expo, t);
        case Ease::InOutExpo:
            return InOut(Expo, t);
        case Ease::InCirc:
            return Circ(t);
        case Ease::OutCirc:
            return Out(Circ, t);
        case Ease::InOutCirc:
            return InOut(Circ, t);
        case Ease::InBack:
            return Back(t);
        case Ease::OutBack:
            return Out(Back, t);
        case Ease::InOutBack:
            return InOut(Back, t);
        case Ease::InElastic:
            return Elastic(t);
        case Ease::OutElastic:
            return Out(Elastic, t);
        case Ease::InOutElastic:
            return InOut(Elastic, t);
        case Ease::InBounce:
            return Bounce(t);
        case Ease::OutBounce:
            // Called directly, since Out(Bounce, t) would mirror twice and arrive at the same
            // curve.
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(Bounce, t);
    }
    // Reached only by a value outside the enumerators; it then behaves as Linear.
    return t;
}

}  // namespace engine
