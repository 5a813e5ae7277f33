/*
 * Turns a tween's progress into its eased share: applyEase splits an Ease by arithmetic into a
 * family and a direction, and easeIn supplies the one curve per family from which the other two
 * are built. Nothing here keeps state. The order of Ease, Family and easeNames must agree, since
 * values are cast to indices and back.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10% past the end value.
constexpr float backOvershoot = 1.70158f;

// Entry i names the Ease of value i. A missing name would still compile, leaving an empty view at
// the end.
constexpr std::array<std::string_view, easeCount> easeNames = {
    "linear",    "inSine",     "outSine",    "inOutSine", "inQuad",    "outQuad",    "inOutQuad",
    "inCubic",   "outCubic",   "inOutCubic", "inQuart",   "outQuart",  "inOutQuart", "inQuint",
    "outQuint",  "inOutQuint", "inExpo",     "outExpo",   "inOutExpo", "inCirc",     "outCirc",
    "inOutCirc", "inBack",     "outBack",    "inOutBack", "inElastic", "outElastic", "inOutElastic",
    "inBounce",  "outBounce",  "inOutBounce"};

// The families in the order of Ease, after Linear: each has an in, an out and an in-out curve.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

// Four parabolas of equal steepness that meet at height 1: at t = 1 / 2.75 the first reaches 1,
// and the second gives 0.25 + 0.75 = 1.
float outBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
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

// The "in" curve of each family; the out curve mirrors it and the in-out curve joins both.
float easeIn(Family family, float t) {
    switch (family) {
    case Family::Sine:
        return 1.0f - std::cos(t * pi / 2.0f);
    case Family::Quad:
        return t * t;
    case Family::Cubic:
        return t * t * t;
    case Family::Quart:
        return t * t * t * t;
    case Family::Quint:
        return t * t * t * t * t;
    case Family::Expo:
        // Starts at 2^-10, not 0; applyEase returns the exact ends itself.
        return std::exp2(10.0f * t - 10.0f);
    case Family::Circ:
        return 1.0f - std::sqrt(1.0f - t * t);
    case Family::Back:
        return (backOvershoot + 1.0f) * t * t * t - backOvershoot * t * t;
    case Family::Elastic:
        return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * pi / 3.0f));
    case Family::Bounce:
        return 1.0f - outBounce(1.0f - t);
    }
    return t;
}

} // namespace

float applyEase(Ease ease, float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    if (ease == Ease::Linear)
        return t;
    // Past Linear the values run in threes: InOutQuad is 6, so index 5 gives family 1 (Quad) and
    // remainder 2 (in-out).
    int index = static_cast<int>(ease) - 1;
    auto family = static_cast<Family>(index / 3);
    switch (index % 3) {
    case 0:
        return easeIn(family, t);
    case 1:
        return 1.0f - easeIn(family, 1.0f - t);
    default:
        // Two half-height in curves at double speed, the second mirrored: quad at 0.75 gives 1 -
        // 0.25 / 2 = 0.875.
        return t < 0.5f ? easeIn(family, 2.0f * t) / 2.0f
                        : 1.0f - easeIn(family, 2.0f - 2.0f * t) / 2.0f;
    }
}

std::string_view easeName(Ease ease) {
    return easeNames[static_cast<size_t>(ease)];
}

std::optional<Ease> easeFromName(std::string_view name) {
    for (size_t i = 0; i < easeNames.size(); ++i) {
        if (easeNames[i] == name)
            return static_cast<Ease>(i);
    }
    return std::nullopt;
}

} // namespace platform
