#pragma once
// The easing curves of tweens. Each maps a tween's progress in [0, 1] to the share of the way
// from its start value to its end value; back and elastic curves leave [0, 1] on the way.

#include <optional>
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The ease of every tween that names none.
inline constexpr Ease defaultEase = Ease::OutQuad;
inline constexpr int easeCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The eased share at progress `t`, which is clamped to [0, 1]; 0 maps to 0 and 1 to 1.
float applyEase(Ease ease, float t);

/// The ease's name in scene files: "linear", "outQuad", "inOutBack", ...
std::string_view easeName(Ease ease);
/// The ease of a scene file name, or nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);

} // namespace platform
