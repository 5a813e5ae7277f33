/*
 * Registers the image's settings by name and keeps its fill amount within [0, 1].
 */
#include "platform/ui/Image.h"

#include "platform/core/ComponentKind.h"

#include <algorithm>

namespace platform {

const ComponentKind& Image::staticKind() {
    // The fill amount goes through its setter, unlike the plain fields, so a write by name is
    // clamped too.
    static const ComponentKind kind =
        ComponentKind::define<Image>("Image")
            .field("sprite", &Image::sprite)
            .field("color", &Image::color)
            .field("raycastTarget", &Image::raycastTarget)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillClockwise", &Image::fillClockwise)
            .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    return kind;
}

// For example, 1.7 is stored as 1 and -0.2 as 0.
void Image::setFillAmount(float amount) {
    // std::clamp passes NaN through; the comparison below does not.
    fillAmount_ = amount > 0.0f ? std::min(amount, 1.0f) : 0.0f;
}

} // namespace platform
