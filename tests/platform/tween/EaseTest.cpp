/*
 * Compares the easing curves with worked values, then sweeps over the whole Ease enumeration for
 * what the curves have in common: exact ends, clamped progress, a middle for the in-out ones and
 * names that read back. The sweeps cast the indexes from 0 to easeCount - 1, so the enumerators
 * must be numbered from 0 without gaps.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

// For example, OutQuad at 0.5 gives 1 - 0.5 * 0.5 = 0.75.
struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

// Worked values of the usual curves.
const EasePoint points[] = {
    {Ease::Linear, 0.25f, 0.25f},        {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},        {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InSine, 0.5f, 0.2928932f},    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::OutExpo, 0.5f, 0.96875f},     {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::InBack, 0.5f, -0.0876975f},   {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InBounce, 0.5f, 0.234375f},
};

Ease easeAt(int index) {
    return static_cast<Ease>(index);
}

// Goes by the name, so an in-out curve added later is tested as soon as its name has the prefix.
bool isInOut(Ease ease) {
    return easeName(ease).starts_with("inOut");
}

} // namespace

TEST(Ease, CurvesGiveTheirWorkedValues) {
    for (const EasePoint& p : points)
        EXPECT_NEAR(applyEase(p.ease, p.t), p.expected, 1e-5f) << easeName(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneAndClampsProgress) {
    for (int i = 0; i < easeCount; ++i) {
        Ease ease = easeAt(i);
        // The ends are compared exactly, not nearly, so that a finished tween lands on its target
        // without a rounding error.
        EXPECT_EQ(applyEase(ease, 0.0f), 0.0f) << easeName(ease);
        EXPECT_EQ(applyEase(ease, 1.0f), 1.0f) << easeName(ease);
        EXPECT_EQ(applyEase(ease, -0.5f), 0.0f) << easeName(ease);
        EXPECT_EQ(applyEase(ease, 1.5f), 1.0f) << easeName(ease);
    }
}

TEST(Ease, InOutCurvesPassTheMiddleAtHalfTime) {
    for (int i = 0; i < easeCount; ++i) {
        if (isInOut(easeAt(i))) {
            EXPECT_NEAR(applyEase(easeAt(i), 0.5f), 0.5f, 1e-6f) << easeName(easeAt(i));
        }
    }
}

TEST(Ease, OutBackOvershootsAndOutQuadDoesNot) {
    float backPeak = 0.0f;
    float quadPeak = 0.0f;
    // The hundredths include t = 1, where OutQuad reaches exactly 1. OutBack peaks near t = 0.58.
    for (int i = 0; i <= 100; ++i) {
        backPeak = std::max(backPeak, applyEase(Ease::OutBack, i / 100.0f));
        quadPeak = std::max(quadPeak, applyEase(Ease::OutQuad, i / 100.0f));
    }
    EXPECT_NEAR(backPeak, 1.0998f, 1e-3f) << "about 10% past the end";
    EXPECT_EQ(quadPeak, 1.0f);
}

TEST(Ease, OutQuadIsTheDefault) {
    EXPECT_EQ(defaultEase, Ease::OutQuad);
}

TEST(Ease, NamesReadBackAsTheirEase) {
    for (int i = 0; i < easeCount; ++i)
        EXPECT_EQ(easeFromName(easeName(easeAt(i))), easeAt(i)) << easeName(easeAt(i));
    EXPECT_EQ(easeName(Ease::OutBack), "outBack");
    // Names are matched by case, and an unknown one gives no value instead of a default ease.
    EXPECT_EQ(easeFromName("OutBack"), std::nullopt);
    EXPECT_EQ(easeFromName(""), std::nullopt);
}
