/*
 * Checks that an image's fill amount and a slider's value stay within their limits, and that the
 * slider passes its value on to the width of its fill rectangle.
 */
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

#include <limits>

using namespace platform;

namespace {

using Graphics = EngineFixture;

} // namespace

TEST_F(Graphics, FillAmountIsKeptWithinZeroAndOne) {
    // NaN compares false with both limits, so a clamp made of two plain comparisons would let it
    // through. It has to be kept as 0.
    const std::pair<float, float> cases[] = {{0.25f, 0.25f},
                                             {-0.5f, 0.0f},
                                             {1.5f, 1.0f},
                                             {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    auto* image = engine().world().createObject("Image")->addComponent<Image>();
    for (auto [given, kept] : cases) {
        image->setFillAmount(given);
        EXPECT_EQ(image->fillAmount(), kept) << given;
    }
}

TEST_F(Graphics, ASliderClampsItsValueAndStretchesItsFill) {
    GameObject* bar = engine().world().createObject("Bar", RectTransform::staticKind(), nullptr);
    static_cast<RectTransform&>(bar->transform()).setSizeDelta({200, 20});
    auto& fill = static_cast<RectTransform&>(
        engine()
            .world()
            .createObject("Fill", RectTransform::staticKind(), &bar->transform())
            ->transform());
    // With no size of its own, the fill is exactly as wide as the part of the bar its anchors
    // span.
    fill.setSizeDelta({0, 0});
    auto* slider = bar->addComponent<Slider>();
    slider->fillRect = &fill;
    slider->setMaxValue(10);
    slider->setMinValue(2);

    // In the range 2 to 10, the value 6 is (6 - 2) / 8 = 0.5 of the way, which makes the fill 100
    // of the bar's 200 units wide.
    slider->setValue(6);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
    EXPECT_FLOAT_EQ(fill.rect().width, 100.0f);
    slider->setValue(12);
    EXPECT_EQ(slider->value(), 10.0f);
    slider->setValue(-3);
    EXPECT_EQ(slider->value(), 2.0f);
    EXPECT_FLOAT_EQ(fill.rect().width, 0.0f);
    // 8 is valid until the maximum drops to 5. The value must follow at once, without another
    // setValue.
    slider->setValue(8);
    slider->setMaxValue(5);
    EXPECT_EQ(slider->value(), 5.0f) << "a narrowed range clamps the value";
}
