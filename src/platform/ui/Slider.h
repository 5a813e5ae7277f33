#pragma once
// A bar showing a value within minValue...maxValue. The fill rectangle, when set, spans its
// parent from the left up to the value's share of the range.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace platform {

class Slider : public Component {
public:
    DECLARE_COMPONENT()

    float value() const { return value_; }
    /// Clamps to [minValue, maxValue] and updates the fill.
    void setValue(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    /// Changing the range clamps the value into it again.
    void setMinValue(float min);
    void setMaxValue(float max);
    /// The value's share of the range, in [0, 1]; 0 for an empty range.
    float normalizedValue() const;

    Ref<RectTransform> fillRect;

private:
    void updateFill();

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
};

} // namespace platform
