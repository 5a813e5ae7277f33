// An image's fill keeps the share of its rectangle that its method and origin say.

#include "platform/gl/ImageGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

// The area the triangles cover.
float area(const std::vector<ImageGeometry::Corner>& corners) {
    // Takes three corners per triangle and adds half the cross product of two edges. The absolute
    // value makes the winding irrelevant, and an overlap counts twice, so it would show as too
    // large a share. An empty list gives 0, as i + 2 is compared and nothing is subtracted from
    // the unsigned size.
    float sum = 0.0f;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        Vec2 a = corners[i + 1].position - corners[i].position;
        Vec2 b = corners[i + 2].position - corners[i].position;
        sum += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return sum;
}

struct Case {
    const char* name;
    ImageGeometry::Fill fill;
    float area; // share of the rectangle
};

} // namespace

TEST(ImageGeometry, TheFillKeepsItsShareOfTheRectangle) {
    const Case cases[] = {
        {"full", {FillMethod::Horizontal, 0, 1.0f, true}, 1.0f},
        {"empty", {FillMethod::Vertical, 0, 0.0f, true}, 0.0f},
        {"horizontal", {FillMethod::Horizontal, 1, 0.3f, true}, 0.3f},
        {"vertical", {FillMethod::Vertical, 1, 0.6f, true}, 0.6f},
        {"radial eighth", {FillMethod::Radial360, 0, 0.125f, true}, 0.125f},
        // From the left, down past the lower left corner to 300 degrees: (1 + 1 + tan 30°) / 8.
        {"radial third", {FillMethod::Radial360, 3, 1.0f / 3.0f, false}, 0.32217f},
        {"radial half", {FillMethod::Radial360, 1, 0.5f, false}, 0.5f},
        {"radial whole", {FillMethod::Radial360, 2, 1.0f, true}, 1.0f},
    };
    // Covers 200 by 100, hence the division by 20000 below. Its sides differ on purpose: an eighth
    // of a turn must still cover an eighth of the area, so angles count as in a square stretched
    // to the rectangle.
    const Rect rect{-100, -50, 200, 100};
    for (const Case& c : cases) {
        std::vector<ImageGeometry::Corner> corners;
        ImageGeometry::build(c.fill, rect, {0, 0, 1, 1}, corners);
        EXPECT_NEAR(area(corners) / 20000.0f, c.area, 1e-4f) << c.name;
        for (const ImageGeometry::Corner& corner : corners) {
            EXPECT_TRUE(corner.position.x >= -100.001f && corner.position.x <= 100.001f &&
                        corner.position.y >= -50.001f && corner.position.y <= 50.001f)
                << c.name;
            // A partial fill cuts the picture and does not squeeze it: a corner at the centre (0,
            // 0) has to carry (0.5, 0.5).
            Vec2 uv = (corner.position - rect.min()) / rect.size();
            EXPECT_NEAR(corner.uv.x, uv.x, 1e-5f) << c.name;
            EXPECT_NEAR(corner.uv.y, uv.y, 1e-5f) << c.name;
        }
    }
}
