#pragma once
// A picture of the UI: a sprite drawn over its RectTransform's rectangle in a colour, filled up
// to a share of the rectangle (the fill amount, kept within [0, 1]) by the fill method: from one
// side across (horizontal, vertical) or sweeping round the centre (radial 360), starting at the
// fill origin. A raycast target takes the pointer: it counts for the pointer-over-UI test and
// blocks what lies below it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

#include <array>
#include <string_view>
#include <utility>

namespace platform {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// The names of the fill methods in scene files.
constexpr std::array<std::pair<FillMethod, std::string_view>, 3> enumNames(FillMethod) {
    return {{{FillMethod::Horizontal, "horizontal"},
             {FillMethod::Vertical, "vertical"},
             {FillMethod::Radial360, "radial360"}}};
}

class Image : public Component {
public:
    DECLARE_COMPONENT()

    float fillAmount() const { return fillAmount_; }
    /// Clamps to [0, 1]; NaN reads as 0.
    void setFillAmount(float amount);

    Ref<Sprite> sprite;
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial:
    /// 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    /// Radial fills sweep clockwise (else counter-clockwise).
    bool fillClockwise = true;

private:
    float fillAmount_ = 1.0f;
};

} // namespace platform
