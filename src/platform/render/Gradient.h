#pragma once
// A colour that varies over 0...1: colour keys and alpha keys, each blended linearly between
// neighbouring keys and held constant before the first and after the last. A value type, usable
// as an authored field: {"colorKeys": [{"time": 0, "color": [r, g, b, a]}, ...],
// "alphaKeys": [{"time": 0, "alpha": 1}, ...]}.

#include "platform/core/FieldCodec.h"
#include "platform/core/Math.h"

#include <vector>

namespace platform {

struct GradientColorKey {
    Rgba color; // alpha unused: alpha comes from the alpha keys
    float time = 0.0f;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
public:
    /// Keys in any order; they are kept sorted by time. Times lie in 0...1.
    void setKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

    /// The colour at `time` (clamped to 0...1). Without colour keys the colour is white, without
    /// alpha keys the alpha is 1.
    Rgba evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

template <>
struct FieldCodec<Gradient> {
    static void read(const nlohmann::json& j, Gradient& out, FieldReader& r);
    static nlohmann::json write(const Gradient& gradient, FieldWriter& w);
};

} // namespace platform
