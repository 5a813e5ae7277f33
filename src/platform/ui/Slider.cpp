/*
 * Keeps a value within its range and stretches the fill rectangle to match. The setters all end in
 * setValue, which clamps and then updates the fill, so the bar follows a change of range even when
 * the value stays the same.
 */
#include "platform/ui/Slider.h"

#include "platform/core/ComponentKind.h"

#include <algorithm>
#include <cmath>

namespace platform {

const ComponentKind& Slider::staticKind() {
    static const ComponentKind kind =
        ComponentKind::define<Slider>("Slider")
            .field("fillRect", &Slider::fillRect)
            .property("minValue", &Slider::minValue, &Slider::setMinValue)
            .property("maxValue", &Slider::maxValue, &Slider::setMaxValue)
            .property("value", &Slider::value, &Slider::setValue);
    return kind;
}

void Slider::setValue(float value) {
    // An inverted range, like NaN, yields minValue (std::clamp would be undefined there).
    value_ = std::isnan(value) ? minValue_ : std::max(minValue_, std::min(value, maxValue_));
    updateFill();
}

void Slider::setMinValue(float min) {
    minValue_ = min;
    setValue(value_);
}

// Lowering the maximum to 3 cuts a value of 5 to 3; raising it again does not bring the 5 back.
void Slider::setMaxValue(float max) {
    maxValue_ = max;
    setValue(value_);
}

float Slider::normalizedValue() const {
    float range = maxValue_ - minValue_;
    // 30 in a range of 20 to 60 gives 0.25; the test also prevents a division by zero.
    return range > 0.0f ? std::clamp((value_ - minValue_) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::updateFill() {
    if (RectTransform* fill = fillRect.get()) {
        fill->setAnchorMin({0.0f, 0.0f});
        fill->setAnchorMax({normalizedValue(), 1.0f});
    }
}

} // namespace platform
