#pragma once
// A picture of the UI: a sprite drawn over its RectTransform's rectangle in a colour, filled up
// to a share of the rectangle (the fill amount, kept within [0, 1]). A raycast target takes
// the pointer: it counts for the pointer-over-UI test and blocks what lies below it.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace platform {

class Image : public Component {
public:
    DECLARE_COMPONENT()

    float fillAmount() const { return fillAmount_; }
    /// Clamps to [0, 1]; NaN reads as 0.
    void setFillAmount(float amount);

    Ref<Sprite> sprite;
    Rgba color{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget = true;

private:
    float fillAmount_ = 1.0f;
};

} // namespace platform
